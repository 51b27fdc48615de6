// SPDX-License-Identifier: GPL-2.0-or-later
// The stretch's loops for x86-64 processors without AVX2: the row plan's steps taken
// one target pixel at a time, a pair of source pixels per madd; 4 floats a step.
#include "graphics/stretch/stretch_kernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace minateru {

#if defined(__SSE2__)

void ReduceRowSSE2(const uint32_t* row, const TAxisPlan& x, const TPairPlan& plan, float* out)
{
    const __m128i zero = _mm_setzero_si128();
    const int32_t* weights = plan.weights.data();
    const std::size_t n = x.Size();
    const TPairGroup* groups = plan.groups.data();
    for (std::size_t t = 0; t < n; ++t, out += 4) {
        const TPairGroup& group = groups[t / 2];
        const int32_t start = group.start[t % 2], pairs = group.pairs;
        if (start < 0) {
            ReduceSpanPortable(row, x, t, out);
            continue;
        }
        const uint32_t* p = row + start;
        const int32_t* w = weights + group.weights + 4 * (t % 2);
        __m128i sum = zero;
        for (int32_t k = 0; k < pairs; ++k) {
            // b0 g0 r0 a0 b1 g1 r1 a1 as words, then each channel's two side by side.
            const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2 * k)), zero);
            const __m128i two = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(two, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8 * k))));
        }
        _mm_storeu_ps(out, _mm_cvtepi32_ps(sum));
    }
}

void AddWeightedSSE2(float* sums, const float* reduced, float weight, std::size_t n, bool first)
{
    const __m128 w = _mm_set1_ps(weight);
    std::size_t i = 0;
    if (first) {
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps(sums + i, _mm_mul_ps(_mm_loadu_ps(reduced + i), w));
    } else {
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps(sums + i, _mm_add_ps(_mm_loadu_ps(sums + i), _mm_mul_ps(_mm_loadu_ps(reduced + i), w)));
    }
    AddWeightedPortable(sums + i, reduced + i, weight, n - i, first);
}

#else

void ReduceRowSSE2(const uint32_t* row, const TAxisPlan& x, const TPairPlan&, float* out)
{
    ReduceRowPortable(row, x, out);
}

void AddWeightedSSE2(float* sums, const float* reduced, float weight, std::size_t n, bool first)
{
    AddWeightedPortable(sums, reduced, weight, n, first);
}

#endif

}  // namespace minateru
