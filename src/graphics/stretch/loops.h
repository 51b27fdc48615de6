// SPDX-License-Identifier: GPL-2.0-or-later
// The instruction sets a scaler's inner loops come in. Each scaler declares its
// loops in <scaler>_kernels.h and keeps them in one file per set (<scaler>_sse2.cpp,
// <scaler>_avx2.cpp, each function built for its set alone, with portable stand-ins
// where the compiler has no such set) beside the portable ones; its plan records the
// set once per scaling. Every set gives the same bytes.
#pragma once

namespace minateru {

enum class TLoops { Portable, SSE2, AVX2 };

// Whether this processor (and this build) runs the loops of a set.
bool HaveLoops(TLoops loops);
// The fastest set this processor runs, within the limit.
TLoops BestLoops();
// No set faster than most is chosen from now on (tests, benchmarks); AVX2 lifts
// the limit.
void LimitLoops(TLoops most);

}  // namespace minateru
