// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler's geometry in 32-bit integers: ranges, rectangle overlaps, and the
// fit of a size into a box keeping its aspect ratio.
#pragma once

#include <cstdint>

namespace minateru {

class TBitmap;

// Covers Left ≤ x < Right and Top ≤ y < Bottom.
struct TRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

// The intersection of [A1, B1) and [A2, B2); an empty one has Hi = Lo.
void IntersectRange(int32_t A1, int32_t B1, int32_t A2, int32_t B2, int32_t& Lo, int32_t& Hi);
int32_t RectOverlapArea(const TRect& R1, const TRect& R2);

// Fits W × H into MaxW × MaxH keeping the aspect ratio, by width on a tie.
// A width of 0 raises EDivByZero.
void FitSize(int32_t MaxW, int32_t MaxH, int32_t& W, int32_t& H);
// The bitmap resized to its fitted size: the width first, then the height.
void FitBitmapSize(TBitmap& bitmap, int32_t MaxW, int32_t MaxH);

}  // namespace minateru
