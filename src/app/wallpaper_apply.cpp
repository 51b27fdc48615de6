// SPDX-License-Identifier: GPL-2.0-or-later
// Compose and write the file, then record the style and activate it.
#include "app/wallpaper_apply.h"

#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display.h"

namespace minateru {

void ApplyWallpaperFile(const TGraphic* picture, TDisplayStyle style, const std::string& destination,
                        const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor)
{
    ComposeWallpaper(picture, style, ScreenWidth(), ScreenHeight(), destination, onProgress, cursor);
    WriteDesktopStyle(style);
    SetDesktopWallpaper(destination);
}

}  // namespace minateru
