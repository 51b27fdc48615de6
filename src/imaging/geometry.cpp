// SPDX-License-Identifier: GPL-2.0-or-later
// Geometry of the resampler. Products wrap at 32 bits and divisions truncate toward
// zero, as everywhere in the composer's arithmetic.
#include "imaging/geometry.h"

#include "graphics/bitmap/bitmap.h"
#include "platform/core/arith.h"

namespace minateru {

// Reduces overlaps and fits to 32-bit integer steps: RectOverlapArea multiplies two IntersectRange
// lengths, and FitBitmapSize applies what FitSize computes.
void IntersectRange(int32_t A1, int32_t B1, int32_t A2, int32_t B2, int32_t& Lo, int32_t& Hi)
{
    Hi = B1 < B2 ? B1 : B2;
    Lo = A1 > A2 ? A1 : A2;
    // Without this clamp, rectangles disjoint on both axes would multiply two negative lengths
    // into a positive area.
    if (Hi < Lo)
        Hi = Lo;
}

int32_t RectOverlapArea(const TRect& R1, const TRect& R2)
{
    int32_t loX, hiX, loY, hiY;
    IntersectRange(R1.Left, R1.Right, R2.Left, R2.Right, loX, hiX);
    IntersectRange(R1.Top, R1.Bottom, R2.Top, R2.Bottom, loY, hiY);
    return Mul32(hiX - loX, hiY - loY);
}

void FitSize(int32_t MaxW, int32_t MaxH, int32_t& W, int32_t& H)
{
    const int32_t t = Div32(Mul32(H, MaxW), W);
    if (MaxH >= t) {
        // H goes first because its quotient needs the old W: 200 × 100 into 50 × 50 gives t = 25,
        // hence 50 × 25.
        H = Div32(Mul32(H, MaxW), W);
        W = MaxW;
    } else {
        // Too tall at full width: 100 × 200 into 50 × 50 has t = 100, so W becomes 25.
        W = Div32(Mul32(W, MaxH), H);
        H = MaxH;
    }
}

void FitBitmapSize(TBitmap& bitmap, int32_t MaxW, int32_t MaxH)
{
    int32_t w = bitmap.Width(), h = bitmap.Height();
    FitSize(MaxW, MaxH, w, h);
    bitmap.SetWidth(w);
    bitmap.SetHeight(h);
}

}  // namespace minateru
