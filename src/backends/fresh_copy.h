// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh copies of the wallpaper file for desktops that cache a picture by its path:
// a new name each time, so the same destination file still shows its new content.
#pragma once

#include <string>

namespace minateru {

// Copies file into the data folder's "desktop" folder under a new name and removes
// the copies made before (never file itself); the new copy's path, file itself when
// the copy cannot be written (the desktop is still handed the picture), or "" when
// file cannot be read.
std::string FreshWallpaperCopy(const std::string& file);

// file:// and the path with every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& path);

}  // namespace minateru
