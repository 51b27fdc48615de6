// SPDX-License-Identifier: GPL-2.0-or-later
// Running a scaler in each set of loops the processor has, to hold every set to the
// same bytes.
#pragma once

#include "graphics/stretch/loops.h"

#include <vector>

namespace minateru {

// The sets this processor runs, slowest first.
inline std::vector<TLoops> AvailableLoops()
{
    std::vector<TLoops> loops;
    for (TLoops l : {TLoops::Portable, TLoops::SSE2, TLoops::AVX2})
        if (HaveLoops(l))
            loops.push_back(l);
    return loops;
}

// While it lives, no set faster than the one given is chosen.
class TLoopsLimit {
public:
    explicit TLoopsLimit(TLoops most) { LimitLoops(most); }
    ~TLoopsLimit() { LimitLoops(TLoops::AVX2); }
    TLoopsLimit(const TLoopsLimit&) = delete;
    TLoopsLimit& operator=(const TLoopsLimit&) = delete;
};

}  // namespace minateru
