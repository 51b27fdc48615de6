// SPDX-License-Identifier: GPL-2.0-or-later
// The default place of the wallpaper file: the Windows directory's stand-in, with
// its trailing delimiter, and the file name the program gives its wallpaper.
#pragma once

#include <string>

namespace minateru {

// Ends with "/"; a last byte "/" that belongs to a multibyte character does not count.
std::string WindowsDirectory();

// WindowsDirectory + "ミナテル.bmp".
std::string DefaultDestination();

}  // namespace minateru
