// SPDX-License-Identifier: GPL-2.0-or-later
// The axis plans of the area average and of the nearest pixel.
#include "graphics/stretch/axis.h"

#include <algorithm>

namespace minateru {

// Both plans walk the target pixels from the first up and append one run each to a shared weight
// list, whose size at that moment is the run's offset. The products are 64-bit, since two int
// sizes multiplied can pass 32 bits. AreaAxis measures overlaps: 3 source pixels onto 2 give
// weights 2, 1 and then 1, 2, with the middle pixel in both runs.
TAxisPlan AreaAxis(int sourceSize, int targetSize)
{
    TAxisPlan plan;
    const int64_t s = sourceSize, d = targetSize;
    plan.Pixels.reserve(static_cast<std::size_t>(std::max<int64_t>(0, d)));
    // Neighbouring runs share at most one source pixel, so d + s is enough for every weight.
    plan.Weights.reserve(static_cast<std::size_t>(std::max<int64_t>(0, d + s)));
    for (int64_t t = 0; t < d; ++t) {
        const int64_t start = t * s, end = (t + 1) * s;  // in units of 1/d source pixel
        const int64_t first = start / d, last = (end - 1) / d;
        plan.Pixels.push_back({static_cast<int32_t>(first), static_cast<int32_t>(last - first + 1),
                               static_cast<uint32_t>(plan.Weights.size())});
        for (int64_t p = first; p <= last; ++p) {
            const int32_t w = static_cast<int32_t>(std::min(end, (p + 1) * d) - std::max(start, p * d));
            plan.Weights.push_back(w);
            plan.LargestWeight = std::max(plan.LargestWeight, w);
        }
    }
    return plan;
}

TAxisPlan NearestAxis(int sourceSize, int targetSize)
{
    TAxisPlan plan;
    plan.Pixels.reserve(static_cast<std::size_t>(std::max(0, targetSize)));
    const int32_t one = 1;
    for (int64_t t = 0; t < targetSize; ++t)
        plan.Add(static_cast<int32_t>((2 * t + 1) * sourceSize / (2LL * targetSize)), &one, 1);
    return plan;
}

}  // namespace minateru
