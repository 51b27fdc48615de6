// SPDX-License-Identifier: GPL-2.0-or-later
// The wallpaper file the desktop key records, and the call that makes the desktop
// show a wallpaper file.
#pragma once

#include <string>

namespace minateru {

// False when the desktop key does not open; else true, Path "" when the value is
// missing or empty, and unexpanded when it is an expandable string.
bool ReadDesktopWallpaper(std::string& Path);

// Asks the system to show the file in the recorded style; its answer is ignored.
// The path goes unchanged, relative or not.
void SetDesktopWallpaper(const std::string& Path);

}  // namespace minateru
