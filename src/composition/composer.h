// SPDX-License-Identifier: GPL-2.0-or-later
// Composing the wallpaper: the picture as the display style wants it (unchanged,
// fitted with the area-average stretch, or fitted with the resampler), written as
// a BMP file at the destination.
#pragma once

#include "graphics/picture/graphic.h"
#include "graphics/rows/row_sink.h"
#include "imaging/bitmap_ex.h"
#include "types/display_style.h"

#include <functional>
#include <string>

namespace minateru {

// Told true when the busy pointer should show and false when it should go; the
// false always follows, also when the resampling fails.
using TBusyCursorHook = std::function<void(bool busy)>;

// Builds the composition bitmap for the style into bitmap, which must be
// new. Raises what the composition raises; a composition without pixels raises
// EInvalidGraphic.
// sink is told of the result's finished rows where the stretch or the resampler
// makes them from the picture's rows (styles 0 and 4 of a JPEG), so they can be
// written meanwhile.
void ComposeWallpaperBitmap(TBitmapEx& bitmap, const TGraphic* picture, TDisplayStyle style,
                            int screenWidth, int screenHeight, const TBusyCursorHook& cursor,
                            TRowSink* sink = nullptr);

// The apply operation's composition: the bitmap built, saved at destination and
// released. On any failure the destination is left as it was. Styles 1 to 3 of a
// picture whose rows stream write them as they come and never build the bitmap's
// pixels; the file is the same.
void ComposeWallpaper(const TGraphic* picture, TDisplayStyle style, int screenWidth, int screenHeight,
                      const std::string& destination, const TProgressTextEvent& onProgress,
                      const TBusyCursorHook& cursor);

}  // namespace minateru
