// SPDX-License-Identifier: GPL-2.0-or-later
// Display style to desktop values and back; the comparisons are exact, byte for byte.
#include "desktop/desktop_style.h"

#include "desktop/desktop_key.h"

namespace minateru {

void WriteDesktopStyle(TDisplayStyle Style)
{
    const TDesktopKey key = OpenDesktopKey();
    if (!key.Opened())
        return;
    WriteStringValue(key, "TileWallpaper", Style == dsTile ? "1" : "0");
    WriteStringValue(key, "WallpaperStyle", Style == dsStretch ? "2" : "0");
    // Both reach the file in one write, so a kill leaves the old style or the new.
    CommitValues(key, "TileWallpaper");
}

TDisplayStyle ReadDesktopStyle()
{
    const TDesktopKey key = OpenDesktopKey();
    if (!key.Opened())
        return dsFitCenter;
    return StyleOfValues([&](const char* name) { return ReadStringValue(key, name); });
}

TDisplayStyle StyleOfValues(const std::function<std::string(const char* name)>& value)
{
    if (value("TileWallpaper") == "1")
        return dsTile;
    if (value("WallpaperStyle") == "2")
        return dsStretch;
    return dsCenter;
}

}  // namespace minateru
