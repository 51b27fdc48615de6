// SPDX-License-Identifier: GPL-2.0-or-later
// The inner loops of the area-average stretch: one source row reduced along x, and
// one target row summed along y and rounded, in portable, SSE2 and AVX2 forms.
#pragma once

#include "graphics/stretch/axis.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace minateru {

// Reduces one source row of 32-bit pixels: four sums a target pixel (blue, green,
// red, unused), each the overlap-weighted sum of its pixels. The sums are whole
// numbers below 2^24 for any source up to 65792 pixels wide, so held exactly.
void ReduceRowPortable(const uint32_t* row, const TAxisPlan& x, float* out);
// The same for target pixel t alone, its four sums at out.
void ReduceSpanPortable(const uint32_t* row, const TAxisPlan& x, std::size_t t, float* out);

// The first row of a target row sets the sums; the others add to them.
void AddWeightedPortable(float* sums, const float* reduced, float weight, std::size_t n, bool first);

// The sums of one target row into its pixels, 3 bytes (BGR888) or 4 (RGB32) each.
void FinishRowPortable(const float* sums, float inverse, int width, bool bgr, uint8_t* out);

// The SIMD row pass: two target pixels at a time, one in each 128-bit lane, each
// reading its source pixels two per step from a window of `pairs` steps; a window
// wider than what its pixel covers gets weight 0 on the extra pixels.
struct TPairGroup {
    int32_t start[2];    // each target pixel's window; -1: portable
    int32_t pairs;       // steps
    uint32_t weights;    // where its steps start in the plan's weights
};
struct TPairPlan {
    std::vector<TPairGroup> groups;
    // A step: 8 words, four for each lane, each word two 16-bit overlaps as madd
    // wants them.
    std::vector<int32_t> weights;
};
// The x axis in the SIMD row pass's form; empty when the overlaps do not fit 16 bits.
TPairPlan PairPlan(const TAxisPlan& x, int sourceWidth);

void ReduceRowSSE2(const uint32_t* row, const TAxisPlan& x, const TPairPlan& plan, float* out);
void AddWeightedSSE2(float* sums, const float* reduced, float weight, std::size_t n, bool first);

// out holds 4 floats more than the target row: an odd last pixel has a dummy partner.
void ReduceRowAVX2(const uint32_t* row, const TAxisPlan& x, const TPairPlan& plan, float* out);
// Two rows in one sweep of the plan, the second `next` pixels after the first.
void ReduceTwoRowsAVX2(const uint32_t* row, std::ptrdiff_t next, const TAxisPlan& x, const TPairPlan& plan,
                       float* out0, float* out1);
void AddWeightedAVX2(float* sums, const float* reduced, float weight, std::size_t n, bool first);
void FinishRowAVX2(const float* sums, float inverse, int width, bool bgr, uint8_t* out);

}  // namespace minateru
