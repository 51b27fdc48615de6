// The display style recorded in the desktop values TileWallpaper and WallpaperStyle,
// and read back at start-up. Styles 0 and 4 store what style 1 stores.
#pragma once

#include "desktop/display_style.h"

// Nothing is written, and nothing reported, when the desktop key does not open.
void WriteDesktopStyle(TDisplayStyle Style);

// dsFitCenter when the desktop key does not open; else dsTile, dsStretch or dsCenter.
TDisplayStyle ReadDesktopStyle();
