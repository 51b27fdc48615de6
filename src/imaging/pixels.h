// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel access of the resampler: colours split into channels, and reads and writes
// that take row access on 24-bit bitmaps and the drawing surface's otherwise.
#pragma once

#include "graphics/bitmap/colors.h"

#include <cstdint>

namespace minateru {

class TBitmap;

// One sample: red, green, blue, in this order.
struct TRGBValues {
    int32_t R;
    int32_t G;
    int32_t B;
};

void SplitColor(TColor color, int32_t& R, int32_t& G, int32_t& B);
bool PixelInBounds(const TBitmap& bitmap, int32_t X, int32_t Y);
// Black outside the bitmap.
TColor GetPixelColor(const TBitmap& bitmap, int32_t X, int32_t Y);
// No bounds test: callers stay inside the bitmap.
void SetPixelColor(TBitmap& bitmap, int32_t X, int32_t Y, TColor color);
void SetPixelRGB(TBitmap& bitmap, int32_t X, int32_t Y, const TRGBValues& V);

}  // namespace minateru
