// SPDX-License-Identifier: GPL-2.0-or-later
// The window's folder operations over the folder list.
#include "browser/navigation.h"

#include "platform/text/mbstring.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

namespace minateru {

void ChangeFolder(TDirectoryListBox& dirList, const std::string& path)
{
    dirList.SetDirectory(path);
}

std::string CurrentFolder(const TDirectoryListBox& dirList, TCodePage cp)
{
    return IncludeTrailingDelimiter(dirList.Directory(), '/', cp);
}

void RefreshBrowser(TDriveComboBox& drives, TDirectoryListBox& dirList, TFileListBox& fileList)
{
    drives.Refresh();
    const std::string folder = dirList.Directory();
    dirList.Refresh();
    // A folder that moved has been read by the file list already.
    if (dirList.Directory() == folder)
        fileList.Refresh();
}

}  // namespace minateru
