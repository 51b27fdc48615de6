// SPDX-License-Identifier: GPL-2.0-or-later
// The inner loops of the resampler's fast path: one target row from its two source
// rows, in portable, SSE2 and AVX2 forms, all to the bit what SampleBilinear gives.
#pragma once

#include <cstdint>

namespace minateru {

// One target pixel along one axis as the loops read it: its two source pixels (rows)
// and their weights as a 16-bit pair, i0's in the low half. i1 is i0 + 1 wherever the
// source is two or more pixels wide; where it is one, both are pixel 0.
struct TPairTap {
    int32_t i0;
    int32_t i1;
    uint32_t weights;
};

// Target row of width pixels from rows row0 and row1, weighed by the pair wy, each
// pixel's columns from c. Pixels of 3 bytes (BGR) or 4 (BGRX, written with 0xFF).
void ResampleRowPortable(const uint8_t* row0, const uint8_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                         int bytesPerPixel, uint8_t* out);
// 4-byte pixels.
void ResampleRowSSE2(const uint32_t* row0, const uint32_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                     uint32_t* out);
// 4-byte pixels of a source at least 2 pixels wide (each pair of columns in one load).
void ResampleRowAVX2(const uint32_t* row0, const uint32_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                     uint32_t* out);

}  // namespace minateru
