// SPDX-License-Identifier: GPL-2.0-or-later
// The bookmark operations on the combo box and the browser.
#include "app/bookmark_list.h"

#include "browser/browser.h"
#include "desktop/desktop_wallpaper.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/text/mbstring.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/shown_text.h"

#include <QFile>

namespace minateru {

namespace {

// The settings file keeps a bookmark on one line, so a line break cannot be stored.
constexpr std::string_view kLineBreakInName = "名前に改行を含む %s はブックマークに登録できません";

void RefuseLineBreak(const std::string& path)
{
    if (path.find_first_of("\r\n") != std::string::npos)
        throw Exception(FormatText(kLineBreakInName, {path}));
}

}  // namespace

TBookmarkList::TBookmarkList(TComboBox& bookMark, TBrowser& browser) : bookMark_(bookMark), browser_(browser) {}

void TBookmarkList::Fill(const std::vector<std::string>& stored)
{
    bookMark_.clear();
    Append(std::string(CurrentWallpaperEntry));
    for (const std::string& text : stored)
        Append(text);
}

std::vector<std::string> TBookmarkList::Stored() const
{
    std::vector<std::string> stored;
    for (int i = 1; i < Count(); ++i)
        stored.push_back(Text(i));
    return stored;
}

void TBookmarkList::RemoveFixedEntry()
{
    if (Count() > 0)
        bookMark_.removeItem(0);
}

int TBookmarkList::Count() const
{
    return bookMark_.count();
}

std::string TBookmarkList::Text(int index) const
{
    const QVariant bytes = bookMark_.itemData(index);
    if (bytes.typeId() == QMetaType::QByteArray)
        return bytes.toByteArray().toStdString();
    return bookMark_.itemText(index).toStdString();
}

void TBookmarkList::Append(const std::string& text)
{
    // Qt selects the first entry put into an empty box.
    const int selected = bookMark_.currentIndex();
    // A file name need not be UTF-8: the entry shows it as well as it can and keeps
    // its bytes beside, for the jump and the settings file. The fixed entry keeps
    // its own bytes too and shows in the user's language.
    const QByteArray bytes = QByteArray::fromStdString(text);
    bookMark_.addItem(text == CurrentWallpaperEntry ? QString::fromStdString(ShownText(text)) : QFile::decodeName(bytes),
                      bytes);
    if (bookMark_.currentIndex() != selected)
        bookMark_.setCurrentIndex(selected);
}

int TBookmarkList::Find(const std::string& text) const
{
    int caseBlind = -1;
    for (int i = 0; i < bookMark_.count(); ++i) {
        const std::string entry = Text(i);
        if (entry == text)
            return i;
        // Texts that differ in case name one thing only on a file system that ignores case.
        if (caseBlind < 0 && SameFileName(entry, text))
            caseBlind = i;
    }
    return caseBlind;
}

void TBookmarkList::AddFolder()
{
    const std::string folder = browser_.CurrentFolder();
    RefuseLineBreak(folder);
    Append(folder);
    bookMark_.setCurrentIndex(Find(folder));
}

void TBookmarkList::AddFile()
{
    const std::string path = browser_.SelectedFilePath();
    RefuseLineBreak(path);
    Append(path);
}

void TBookmarkList::Remove()
{
    const int selected = bookMark_.currentIndex();
    if (selected == 0)
        return;
    if (selected > 0)
        bookMark_.removeItem(selected);
    bookMark_.setCurrentIndex(-1);
    bookMark_.repaint();
}

void TBookmarkList::Jump()
{
    if (bookMark_.currentIndex() == 0) {
        std::string wallpaper;
        if (ReadDesktopWallpaper(wallpaper))
            browser_.SelectFilePath(wallpaper);
        return;
    }
    const std::string target = Text(bookMark_.currentIndex());
    if (!FileExists(target) && !DirectoryExists(target))
        return;
    // No drive letters here: ":" is a character of a name, "/" the only delimiter.
    const std::size_t last = FindLastOf(target, "/");
    if (last != std::string::npos)
        browser_.ChangeFolder(target.substr(0, last + 1));
    browser_.SelectFilePath(target);
}

}  // namespace minateru
