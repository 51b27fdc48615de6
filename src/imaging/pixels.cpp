// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel access as the resampler defines it; the fast path elsewhere must give the
// same bytes as these.
#include "imaging/pixels.h"

#include "graphics/bitmap/bitmap.h"

namespace minateru {

// Splits packed colours, red in the low byte, into channels and moves single pixels in and out of
// a bitmap. On pf24bit bitmaps both directions index the scan line directly, three bytes a pixel
// in the order blue, green, red; other formats go through the bitmap's own GetPixel and SetPixel.
// Only the read tests its coordinates.
void SplitColor(TColor color, int32_t& R, int32_t& G, int32_t& B)
{
    const uint32_t c = static_cast<uint32_t>(ColorToRGB(color));
    R = static_cast<int32_t>(c & 0xFF);
    G = static_cast<int32_t>((c >> 8) & 0xFF);
    B = static_cast<int32_t>(c >> 16);
}

bool PixelInBounds(const TBitmap& bitmap, int32_t X, int32_t Y)
{
    return 0 <= X && X < bitmap.Width() && 0 <= Y && Y < bitmap.Height();
}

TColor GetPixelColor(const TBitmap& bitmap, int32_t X, int32_t Y)
{
    // Must come before the row access: SampleBilinear at X = 0 asks for column Floor(-0.5) = -1.
    if (!PixelInBounds(bitmap, X, Y))
        return clBlack;
    if (bitmap.PixelFormat() == TPixelFormat::pf24bit) {
        const uint8_t* row = bitmap.ScanLine(Y);
        return RGBColor(row[3 * X + 2], row[3 * X + 1], row[3 * X]);
    }
    return bitmap.GetPixel(X, Y);
}

void SetPixelColor(TBitmap& bitmap, int32_t X, int32_t Y, TColor color)
{
    if (bitmap.PixelFormat() == TPixelFormat::pf24bit) {
        uint8_t* row = bitmap.ScanLine(Y);
        int32_t r, g, b;
        SplitColor(color, r, g, b);
        row[3 * X + 2] = static_cast<uint8_t>(r);
        row[3 * X + 1] = static_cast<uint8_t>(g);
        row[3 * X] = static_cast<uint8_t>(b);
        return;
    }
    bitmap.SetPixel(X, Y, color);
}

void SetPixelRGB(TBitmap& bitmap, int32_t X, int32_t Y, const TRGBValues& V)
{
    SetPixelColor(bitmap, X, Y, RGBColor(V.R, V.G, V.B));
}

}  // namespace minateru
