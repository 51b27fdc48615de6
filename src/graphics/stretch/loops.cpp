// SPDX-License-Identifier: GPL-2.0-or-later
// The processor's instruction sets, asked once.
#include "graphics/stretch/loops.h"

#include <atomic>

namespace minateru {

namespace {

// Picks the instruction set for the inner loops. BestLoops goes from the fastest set down and
// takes the first that is within this shared limit and that HaveLoops confirms, else the portable
// one.
std::atomic<TLoops> gLoopsLimit{TLoops::AVX2};

}  // namespace

bool HaveLoops(TLoops loops)
{
    switch (loops) {
    case TLoops::Portable: return true;
    case TLoops::SSE2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case TLoops::AVX2:
#if defined(__x86_64__) && defined(__GNUC__)
    {
        static const bool have = __builtin_cpu_supports("avx2");
        return have;
    }
#else
        return false;
#endif
    }
    return false;
}

TLoops BestLoops()
{
    const TLoops most = gLoopsLimit.load();
    // The comparison with the limit relies on TLoops being declared from slowest to fastest.
    for (TLoops loops : {TLoops::AVX2, TLoops::SSE2})
        if (loops <= most && HaveLoops(loops))
            return loops;
    return TLoops::Portable;
}

void LimitLoops(TLoops most)
{
    gLoopsLimit.store(most);
}

}  // namespace minateru
