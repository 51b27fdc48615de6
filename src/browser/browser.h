// SPDX-License-Identifier: GPL-2.0-or-later
// The browser panel: the drive, folder, file and filter controls as the window links
// them, and the operations through which the rest of the window moves them.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <vector>

namespace minateru {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;

class TBrowser {
public:
    // The controls are the window's; the browser moves them and keeps no state of
    // its own, so every answer is what the controls show.
    TBrowser(TDriveComboBox& drives, TDirectoryListBox& dirList, TFileListBox& fileList, TFilterComboBox& filter);

    // Brings the browser to the file, folder or mask that path names.
    void SelectFilePath(const std::string& path);
    // The folder and the selected entry joined by one "/"; empty when none is selected.
    std::string SelectedFilePath();
    // Selects the entry that names path, when the list holds one, keeping the focus
    // frame where it is; false, changing nothing, when none does.
    bool SelectKeepingFrame(const std::string& path);

    // Sets the folder list's folder from path by the rule for setting the folder;
    // path may end with "/" or not. A folder that cannot be entered changes nothing.
    void ChangeFolder(const std::string& path);
    // The folder list's folder with "/" appended unless its last character is one.
    std::string CurrentFolder(TCodePage cp = SystemCodePage()) const;

    // The mask of the filter's selected item; with none selected the last item is
    // selected first.
    std::string FilterMask();
    // The start-up's filter step: item 0, and its mask the file list's.
    void UseFirstFilter();

    // Reads the drives, the folders and the files again, each keeping its selection
    // where its entry is still there; the file list raises its change event once. A
    // folder gone since it was shown gives way to the nearest one above it.
    void Refresh();

    // Opens CurrentFolder with the desktop's file manager, whatever entry is merely
    // highlighted; a failure to start it is ignored.
    void Explore() const;

    // Selects the first of paths, at most 255 bytes of it, with SelectFilePath; a
    // path that names an existing file selects that file even when its name holds
    // "*" or "?". The others are ignored.
    void DropFiles(const std::vector<std::string>& paths);

private:
    TDriveComboBox& drives_;
    TDirectoryListBox& dirList_;
    TFileListBox& fileList_;
    TFilterComboBox& filter_;
};

}  // namespace minateru
