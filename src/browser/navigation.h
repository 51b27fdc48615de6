// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own browser operations: show a folder, and report the folder shown
// with a trailing "/".
#pragma once

#include "platform/text/codepage.h"

#include <string>

namespace minateru {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;

// Sets the folder list's folder from path by the rule for setting the folder;
// path may end with "/" or not. A folder that cannot be entered changes nothing.
void ChangeFolder(TDirectoryListBox& dirList, const std::string& path);

// The folder list's folder with "/" appended unless its last character is one.
std::string CurrentFolder(const TDirectoryListBox& dirList, TCodePage cp = SystemCodePage());

// Reads the drives, the folders and the files again, each keeping its selection
// where its entry is still there; the file list raises its change event once. A
// folder gone since it was shown gives way to the nearest one above it.
void RefreshBrowser(TDriveComboBox& drives, TDirectoryListBox& dirList, TFileListBox& fileList);

}  // namespace minateru
