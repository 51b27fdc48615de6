// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh copies of the wallpaper file for desktops that cache a picture by its path:
// a new name each time, so the same destination file still shows its new content.
// Desktops that read the path through text of their own get a copy at a path they
// take as it is.
#pragma once

#include <functional>
#include <functional>
#include <string>

namespace minateru {

class TSafeFile;

// What a desktop takes of a path as it is.
enum class TPathRule {
    Bytes,  // any bytes: an argument vector, a percent-encoded URI
    Utf8,   // a setting that holds text, which takes valid UTF-8 only
    // sway's command parser and the shell-like expansion it gives a picture's path:
    // an absolute path of ASCII letters, digits and "/._+-" only
    SwayLiteral,
};

bool PathFollowsRule(const std::string& path, TPathRule rule);

struct TFreshCopy {
    std::string Path;    // what the desktop is handed; empty when nothing can be
    std::string Reason;  // why not, when Path is empty
};

// Copies file under a new name into the first of the program's places for copies
// whose path follows the rule, and removes the copies made before in every place
// (never file itself). The places: the data folder's "desktop" folder, then, for the
// rules that refuse some paths, the session's runtime folder (gone at logout, so only
// where the data folder's path cannot be handed over). When no copy can be written,
// file itself if it follows the rule (the desktop is still handed the picture), else
// nothing, with why.
TFreshCopy FreshWallpaperCopy(const std::string& file, TPathRule rule);

// A new file of the copies' form whose content write puts into the opened file, in
// the first place whose path follows the rule, made in place of the copies made
// before (never source); with why not when it cannot be written anywhere.
TFreshCopy FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source,
                              TPathRule rule);

// True for a path of the copies' form in one of their places: a picture the program
// handed a desktop, not one chosen there.
bool IsFreshWallpaperPath(const std::string& path);

// Under the Bytes rule: the copy's path, file itself when no copy can be written, or
// "" when file cannot be read.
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
