// SPDX-License-Identifier: GPL-2.0-or-later
// The display style recorded in the desktop values TileWallpaper and WallpaperStyle,
// and read back at start-up. Styles 0 and 4 store what style 1 stores.
#pragma once

#include "types/display_style.h"

#include <functional>
#include <string>

namespace minateru {

// Nothing is written, and nothing reported, when the desktop key does not open.
void WriteDesktopStyle(TDisplayStyle Style);

// dsFitCenter when the desktop key does not open; else dsTile, dsStretch or dsCenter.
TDisplayStyle ReadDesktopStyle();

// The style the two values record: TileWallpaper "1" tiles, else WallpaperStyle "2"
// stretches, else centred. Exact comparisons, byte for byte; WallpaperStyle is read
// only when tiling does not decide.
TDisplayStyle StyleOfValues(const std::function<std::string(const char* name)>& value);

}  // namespace minateru
