// SPDX-License-Identifier: GPL-2.0-or-later
// The bookmark operations on the combo box and the browser's controls.
#include "app/bookmark_list.h"

#include "browser/navigation.h"
#include "desktop/desktop_wallpaper.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/text/mbstring.h"
#include "settings/settings_window.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/shown_text.h"

#include <QFile>

namespace minateru {

std::string BookmarkText(const TComboBox& bookMark, int index)
{
    const QVariant bytes = bookMark.itemData(index);
    if (bytes.typeId() == QMetaType::QByteArray)
        return bytes.toByteArray().toStdString();
    return bookMark.itemText(index).toStdString();
}

namespace {

std::string EntryText(const TComboBox& bookMark, int index) { return BookmarkText(bookMark, index); }

// The settings file keeps a bookmark on one line, so a line break cannot be stored.
constexpr std::string_view kLineBreakInName = "名前に改行を含む %s はブックマークに登録できません";

void RefuseLineBreak(const std::string& path)
{
    if (path.find_first_of("\r\n") != std::string::npos)
        throw Exception(FormatText(kLineBreakInName, {path}));
}

}  // namespace

void AppendBookmark(TComboBox& bookMark, const std::string& text)
{
    // Qt selects the first entry put into an empty box.
    const int selected = bookMark.currentIndex();
    // A file name need not be UTF-8: the entry shows it as well as it can and keeps
    // its bytes beside, for the jump and the settings file. The fixed entry keeps
    // its own bytes too and shows in the user's language.
    const QByteArray bytes = QByteArray::fromStdString(text);
    bookMark.addItem(text == CurrentWallpaperEntry ? QString::fromStdString(ShownText(text)) : QFile::decodeName(bytes),
                     bytes);
    if (bookMark.currentIndex() != selected)
        bookMark.setCurrentIndex(selected);
}

int FindBookmark(const TComboBox& bookMark, const std::string& text)
{
    int caseBlind = -1;
    for (int i = 0; i < bookMark.count(); ++i) {
        const std::string entry = EntryText(bookMark, i);
        if (entry == text)
            return i;
        // Texts that differ in case name one thing only on a file system that ignores case.
        if (caseBlind < 0 && SameFileName(entry, text))
            caseBlind = i;
    }
    return caseBlind;
}

void AddFolderBookmark(TComboBox& bookMark, const TDirectoryListBox& dirList)
{
    const std::string folder = CurrentFolder(dirList);
    RefuseLineBreak(folder);
    AppendBookmark(bookMark, folder);
    bookMark.setCurrentIndex(FindBookmark(bookMark, folder));
}

void AddFileBookmark(TComboBox& bookMark, TFileListBox& fileList)
{
    const std::string path = fileList.SelectedFilePath();
    RefuseLineBreak(path);
    AppendBookmark(bookMark, path);
}

void RemoveBookmark(TComboBox& bookMark)
{
    const int selected = bookMark.currentIndex();
    if (selected == 0)
        return;
    if (selected > 0)
        bookMark.removeItem(selected);
    bookMark.setCurrentIndex(-1);
    bookMark.repaint();
}

void JumpToBookmark(const TComboBox& bookMark, TDirectoryListBox& dirList, TFileListBox& fileList)
{
    if (bookMark.currentIndex() == 0) {
        std::string wallpaper;
        if (ReadDesktopWallpaper(wallpaper))
            fileList.SelectFilePath(wallpaper);
        return;
    }
    const std::string target = EntryText(bookMark, bookMark.currentIndex());
    if (!FileExists(target) && !DirectoryExists(target))
        return;
    // No drive letters here: ":" is a character of a name, "/" the only delimiter.
    const std::size_t last = FindLastOf(target, "/");
    if (last != std::string::npos)
        ChangeFolder(dirList, target.substr(0, last + 1));
    fileList.SelectFilePath(target);
}

}  // namespace minateru
