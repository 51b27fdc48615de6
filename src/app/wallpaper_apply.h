// The apply sequence, one for the window's apply and the command line's --set.
#pragma once

#include "composition/composer.h"
#include "desktop/desktop_apply.h"

#include <string>

namespace minateru {

// Composes picture in style at the screen's size and writes it to destination, then
// records the style and the file in one commit and shows the file on the desktop.
// Raises what a step raises; the steps after it are not run.
TDesktopReport ApplyWallpaperFile(const TGraphic* picture, TDisplayStyle style, const std::string& destination,
                                  const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor);

}  // namespace minateru
