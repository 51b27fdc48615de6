// Compose and write the file, then record the style and activate it.
#include "app/wallpaper_apply.h"

#include "desktop/desktop_apply.h"
#include "graphics/display.h"

namespace minateru {

TDesktopReport ApplyWallpaperFile(const TGraphic* picture, TDisplayStyle style, const std::string& destination,
                                  const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor)
{
    ComposeWallpaper(picture, style, ScreenWidth(), ScreenHeight(), destination, onProgress, cursor);
    // WriteDesktopStyle, then SetDesktopWallpaper, with every value in one commit.
    return ApplyDesktopWallpaper(destination, style);
}

}  // namespace minateru
