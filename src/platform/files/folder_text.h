// SPDX-License-Identifier: GPL-2.0-or-later
// Texts naming a folder, a file or a mask, split the way the browser enters them:
// drive, folder part and last component, relative texts taken from the current folder.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>
#include <vector>

namespace minateru {

struct TFolderText {
    std::string drive;   // drive root of the folder part
    std::string folder;  // absolute folder, without a trailing "/" except at "/"
    std::string last;    // a mask or an existing file's name; empty when the text names a folder
};

// Splits text against the current folder. A last component that holds no wildcard
// and names no existing file belongs to the folder part, so "/pics" and "/pics/"
// both name the folder /pics.
TFolderText SplitFolderText(std::string_view text, const std::string& currentFolder,
                            const std::vector<std::string>& drives, TCodePage cp = SystemCodePage());

// The absolute form of path against base, with "." and ".." and repeated "/" resolved
// by name; no trailing "/" except for "/".
std::string NormalFolder(std::string_view path, const std::string& base);

// folder and name joined by one "/".
std::string JoinPath(std::string_view folder, std::string_view name, TCodePage cp = SystemCodePage());

}  // namespace minateru
