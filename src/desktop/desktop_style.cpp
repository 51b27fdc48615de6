// Display style to desktop values and back; the comparisons are exact, byte for byte.
#include "desktop/desktop_style.h"

#include "desktop/desktop_key.h"

void WriteDesktopStyle(TDisplayStyle Style)
{
    const TDesktopKey key = OpenDesktopKey();
    if (!key.Opened())
        return;
    WriteStringValue(key, "TileWallpaper", Style == dsTile ? "1" : "0");
    WriteStringValue(key, "WallpaperStyle", Style == dsStretch ? "2" : "0");
}

TDisplayStyle ReadDesktopStyle()
{
    const TDesktopKey key = OpenDesktopKey();
    if (!key.Opened())
        return dsFitCenter;
    if (ReadStringValue(key, "TileWallpaper") == "1")
        return dsTile;
    if (ReadStringValue(key, "WallpaperStyle") == "2")
        return dsStretch;
    return dsCenter;
}
