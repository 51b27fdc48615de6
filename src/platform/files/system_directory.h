// SPDX-License-Identifier: GPL-2.0-or-later
// The folder that stands in for the Windows directory: the program's data folder,
// where the wallpaper file goes by default.
#pragma once

#include <cstdint>

namespace minateru::win32 {

// The folder without a trailing delimiter, NUL-terminated in buffer when it fits.
// Returns its length, or the size needed (NUL included) when buffer is too small.
uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size);

}  // namespace minateru::win32
