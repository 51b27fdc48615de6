// The bookmark operations on the combo box and the browser's controls.
#include "app/bookmark_list.h"

#include "browser/navigation.h"
#include "desktop/desktop_wallpaper.h"
#include "platform/files/files.h"
#include "platform/text/mbstring.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"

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
}  // namespace

void AppendBookmark(TComboBox& bookMark, const std::string& text)
{
    // Qt selects the first entry put into an empty box.
    const int selected = bookMark.currentIndex();
    // A file name need not be UTF-8: the entry shows it as well as it can and keeps
    // its bytes beside, for the jump and the settings file.
    const QByteArray bytes = QByteArray::fromStdString(text);
    bookMark.addItem(QFile::decodeName(bytes), bytes);
    if (bookMark.currentIndex() != selected)
        bookMark.setCurrentIndex(selected);
}

int FindBookmark(const TComboBox& bookMark, const std::string& text)
{
    for (int i = 0; i < bookMark.count(); ++i)
        if (SameText(EntryText(bookMark, i), text))
            return i;
    return -1;
}

void AddFolderBookmark(TComboBox& bookMark, const TDirectoryListBox& dirList)
{
    const std::string folder = CurrentFolder(dirList);
    AppendBookmark(bookMark, folder);
    bookMark.setCurrentIndex(FindBookmark(bookMark, folder));
}

void AddFileBookmark(TComboBox& bookMark, TFileListBox& fileList)
{
    AppendBookmark(bookMark, fileList.SelectedFilePath());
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
