// SPDX-License-Identifier: GPL-2.0-or-later
// The browser's operations over its four linked controls.
#include "browser/browser.h"

#include "platform/process/shell_open.h"
#include "platform/text/mbstring.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"

namespace minateru {

namespace {
// The drop buffer holds 256 bytes with its terminating zero.
constexpr std::size_t kMaxDroppedPath = 255;
}  // namespace

// Only references are stored, so the four controls must outlive the browser.
TBrowser::TBrowser(TDriveComboBox& drives, TDirectoryListBox& dirList, TFileListBox& fileList, TFilterComboBox& filter)
    : drives_(drives), dirList_(dirList), fileList_(fileList), filter_(filter)
{
}

void TBrowser::SelectFilePath(const std::string& path)
{
    fileList_.SelectFilePath(path);
}

std::string TBrowser::SelectedFilePath()
{
    return fileList_.SelectedFilePath();
}

bool TBrowser::SelectKeepingFrame(const std::string& path)
{
    return fileList_.SelectKeepingFrame(path);
}

void TBrowser::ChangeFolder(const std::string& path)
{
    dirList_.SetDirectory(path);
}

std::string TBrowser::CurrentFolder(TCodePage cp) const
{
    return IncludeTrailingDelimiter(dirList_.Directory(), '/', cp);
}

std::string TBrowser::FilterMask()
{
    // Asking can itself change the filter's selection, which is why this method is not const.
    return filter_.Mask();
}

void TBrowser::UseFirstFilter()
{
    // The item comes first because Mask() answers for the selected item; in the other order the
    // file list would get the mask of the earlier selection.
    filter_.SetItemIndex(0);
    fileList_.SetMask(filter_.Mask());
}

void TBrowser::Refresh()
{
    drives_.Refresh();
    // A copy taken before the refresh, to compare with afterwards: if /a/b is gone and the list
    // falls back to /a, the two differ and the second file read is skipped.
    const std::string folder = dirList_.Directory();
    dirList_.Refresh();
    // A folder that moved has been read by the file list already.
    if (dirList_.Directory() == folder)
        fileList_.Refresh();
}

void TBrowser::Explore() const
{
    ShellOpen(CurrentFolder());
}

void TBrowser::DropFiles(const std::vector<std::string>& paths)
{
    // front() on an empty vector is undefined, so an empty drop ends here.
    if (paths.empty())
        return;
    // A 300-byte path is cut to its first 255 bytes; a shorter one passes whole.
    fileList_.SelectFilePath(paths.front().substr(0, kMaxDroppedPath), TWildcardRule::ExistingFileWins);
}

}  // namespace minateru
