// The stretch's row pass for x86-64 processors without AVX2: the AVX2 plan's steps
// taken one target pixel at a time, a pair of source pixels per madd.
#include "graphics/stretch_kernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>

bool HaveStretchSSE2()
{
    return true;
}

void ReduceRowSSE2(const uint32_t* row, const TStretchAxis& x, const TPairPlan& plan, float* out)
{
    const __m128i zero = _mm_setzero_si128();
    const int32_t* weights = plan.weights.data();
    std::size_t t = 0;
    for (const TPairGroup& group : plan.groups) {
        for (int lane = 0; lane < 2 && t < x.first.size(); ++lane, ++t, out += 4) {
            if (group.start[lane] < 0) {
                ReduceSpanPortable(row, x, t, out);
                continue;
            }
            const uint32_t* p = row + group.start[lane];
            const int32_t* w = weights + group.weights + 4 * lane;
            __m128i sum = zero;
            for (int32_t k = 0; k < group.pairs; ++k, p += 2, w += 8) {
                // b0 g0 r0 a0 b1 g1 r1 a1 as words, then each channel's two side by side.
                const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
                const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
                sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w))));
            }
            _mm_storeu_ps(out, _mm_cvtepi32_ps(sum));
        }
    }
}

#else

bool HaveStretchSSE2()
{
    return false;
}

void ReduceRowSSE2(const uint32_t* row, const TStretchAxis& x, const TPairPlan&, float* out)
{
    ReduceRowPortable(row, x, out);
}

#endif
