// SPDX-License-Identifier: GPL-2.0-or-later
// The recorded wallpaper path and the activation call.
#include "desktop/desktop_wallpaper.h"

#include "desktop/desktop_key.h"
#include "desktop/system_parameters.h"

namespace minateru {

using namespace win32;

bool ReadDesktopWallpaper(std::string& Path)
{
    const TDesktopKey key = OpenDesktopKey();
    // Path is left untouched here, so the caller's earlier value survives a false result.
    if (!key.Opened())
        return false;
    Path = ReadStringValue(key, "Wallpaper");
    return true;
}

void SetDesktopWallpaper(const std::string& Path)
{
    // The flag also records the path as Wallpaper. The cast only fits the void* parameter; the
    // text is read, not changed.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(Path.c_str()), SPIF_UPDATEINIFILE);
}

}  // namespace minateru
