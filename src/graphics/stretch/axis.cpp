// SPDX-License-Identifier: GPL-2.0-or-later
// The axis plans of the area average and of the nearest pixel.
#include "graphics/stretch/axis.h"

#include <algorithm>

namespace minateru {

TAxisPlan AreaAxis(int sourceSize, int targetSize)
{
    TAxisPlan plan;
    plan.Pixels.reserve(static_cast<std::size_t>(std::max(0, targetSize)));
    const int64_t s = sourceSize, d = targetSize;
    std::vector<int32_t> run;
    for (int64_t t = 0; t < d; ++t) {
        const int64_t start = t * s, end = (t + 1) * s;  // in units of 1/d source pixel
        const int64_t first = start / d, last = (end - 1) / d;
        run.clear();
        for (int64_t p = first; p <= last; ++p)
            run.push_back(static_cast<int32_t>(std::min(end, (p + 1) * d) - std::max(start, p * d)));
        plan.Add(static_cast<int32_t>(first), run.data(), static_cast<int32_t>(run.size()));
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
