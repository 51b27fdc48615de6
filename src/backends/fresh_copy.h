// Fresh copies of the wallpaper file for desktops that cache a picture by its path:
// a new name each time, so the same destination file still shows its new content.
#pragma once

#include <functional>
#include <string>

namespace minateru {

// Copies file into the data folder's "desktop" folder under a new name and removes
// the copies made before (never file itself); the new copy's path, file itself when
// the copy cannot be written (the desktop is still handed the picture), or "" when
// file cannot be read.
std::string FreshWallpaperCopy(const std::string& file);

class TSafeFile;

// A new file in the copies' folder and form whose content write puts into the opened
// file, made in place of the copies made before (never source); its path, or "" when
// it cannot be written.
std::string FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source);

// True for a path of the copies' form in their folder: a picture the program handed
// a desktop, not one chosen there.
bool IsFreshWallpaperPath(const std::string& path);

// file:// and the path with every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& path);

}  // namespace minateru
