// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own browser operations: show a folder, and report the folder shown
// with a trailing "/".
#pragma once

#include "platform/text/codepage.h"

#include <string>

namespace minateru {

class TDirectoryListBox;

// Sets the folder list's folder from path by the rule for setting the folder;
// path may end with "/" or not. A folder that cannot be entered changes nothing.
void ChangeFolder(TDirectoryListBox& dirList, const std::string& path);

// The folder list's folder with "/" appended unless its last character is one.
std::string CurrentFolder(const TDirectoryListBox& dirList, TCodePage cp = SystemCodePage());

}  // namespace minateru
