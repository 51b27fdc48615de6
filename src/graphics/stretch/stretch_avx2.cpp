// SPDX-License-Identifier: GPL-2.0-or-later
// The stretch's AVX2 loops, chosen at run time: the row pass weighs two source pixels
// for each of two target pixels per madd; the column pass works 8 floats a step.
#include "graphics/stretch/stretch_kernels.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Turns source rows into four float sums a target pixel, adds these weighted into a target row and
// rounds that row to bytes. The row pass walks the pair plan's groups, each serving two target
// pixels, and leaves a group whose window does not fit the row to ReduceSpanPortable. The adding
// and finishing loops take whole steps and pass what remains to their portable counterparts. Where
// the compiler has no AVX2 target, the same four functions forward to the portable loops, so
// StretchBand calls them either way.
#define MINATERU_STRETCH_AVX2 1
#endif

namespace minateru {

#if defined(MINATERU_STRETCH_AVX2)

// One step: a pair of source pixels for each lane, interleaved channel by channel
// so that madd weights the pair.
__attribute__((target("avx2"))) inline __m256i PairStep(__m256i sum, const uint32_t* a, const uint32_t* b,
                                                       const int32_t* w)
{
    // Puts the same channel of two neighbouring pixels side by side: bytes 0 and 4 are their
    // blues, 1 and 5 their greens.
    const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    // The pair from a fills the low half and the pair from b the high half, so after widening each
    // 128-bit lane belongs to one target pixel.
    const __m128i both =
        _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(b)));
    const __m256i v = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(both, pairs));
    // Each 32-bit weight entry holds two 16-bit weights: blues 10 and 20 with weights 2 and 1 add
    // 40. PairPlan makes no groups when a weight passes 0x7FFF, because madd reads the words as
    // signed.
    return _mm256_add_epi32(sum, _mm256_madd_epi16(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w))));
}

// Fixed step counts unrolled: the window is the same for every row. The second row,
// when there is one, lies `next` pixels on and shares the weight loads.
template <int Rows, int Pairs>
__attribute__((target("avx2"))) inline void PairSteps(const uint32_t* a, const uint32_t* b, std::ptrdiff_t next,
                                                     const int32_t* w, int32_t pairs, __m256i* sums)
{
    sums[0] = _mm256_setzero_si256();
    if constexpr (Rows == 2)
        sums[1] = _mm256_setzero_si256();
    // Pairs of 0 means the count is known only at run time.
    const int32_t steps = Pairs > 0 ? Pairs : pairs;
    for (int32_t k = 0; k < steps; ++k) {
        // A step moves on 2 source pixels and 8 weight entries, four for each lane.
        sums[0] = PairStep(sums[0], a + 2 * k, b + 2 * k, w + 8 * k);
        if constexpr (Rows == 2)
            sums[1] = PairStep(sums[1], a + next + 2 * k, b + next + 2 * k, w + 8 * k);
    }
}

// Every vector store writes two target pixels, so an odd target width needs room for 4 more floats
// in the output; TReducedRows allots them. With Rows of 1, next and out1 have no effect on the
// result.
template <int Rows>
__attribute__((target("avx2"))) void ReduceRows(const uint32_t* row, std::ptrdiff_t next, const TAxisPlan& x,
                                               const TPairPlan& plan, float* out0, float* out1)
{
    const TPairGroup* group = plan.groups.data();
    const TPairGroup* end = group + plan.groups.size();
    const int32_t* weights = plan.weights.data();
    for (std::size_t t = 0; group != end; ++group, t += 2, out0 += 8, out1 += 8) {
        const int32_t* w = weights + group->weights;
        // A negative start marks a window wider than the row: a run of 3 pixels needs 2 pairs,
        // which a source 3 pixels wide cannot supply. The exact run is summed instead, without
        // reading past the row.
        if (group->start[0] < 0 || group->start[1] < 0) {
            // The bound leaves out the missing partner of an odd last pixel, which has no entry in
            // x.
            for (std::size_t u = t; u < std::min(t + 2, x.Size()); ++u) {
                ReduceSpanPortable(row, x, u, out0 + 4 * (u - t));
                if (Rows == 2)
                    ReduceSpanPortable(row + next, x, u, out1 + 4 * (u - t));
            }
            continue;
        }
        const uint32_t* a = row + group->start[0];
        const uint32_t* b = row + group->start[1];
        __m256i sums[2];
        switch (group->pairs) {
        case 1:
            PairSteps<Rows, 1>(a, b, next, w, 1, sums);
            break;
        case 2:
            PairSteps<Rows, 2>(a, b, next, w, 2, sums);
            break;
        case 3:
            PairSteps<Rows, 3>(a, b, next, w, 3, sums);
            break;
        case 4:
            PairSteps<Rows, 4>(a, b, next, w, 4, sums);
            break;
        default:
            PairSteps<Rows, 0>(a, b, next, w, group->pairs, sums);
            break;
        }
        // The fourth sum carries the source's unused byte, where the portable loop stores 0;
        // finishing a row drops or overwrites it.
        _mm256_storeu_ps(out0, _mm256_cvtepi32_ps(sums[0]));
        if constexpr (Rows == 2)
            _mm256_storeu_ps(out1, _mm256_cvtepi32_ps(sums[1]));
    }
}

__attribute__((target("avx2"))) void ReduceRowAVX2(const uint32_t* row, const TAxisPlan& x,
                                                  const TPairPlan& plan, float* out)
{
    ReduceRows<1>(row, 0, x, plan, out, out);
}

// The distance next counts pixels, not bytes, and is signed, so the second row may lie before the
// first in memory.
__attribute__((target("avx2"))) void ReduceTwoRowsAVX2(const uint32_t* row, std::ptrdiff_t next,
                                                      const TAxisPlan& x, const TPairPlan& plan, float* out0,
                                                      float* out1)
{
    ReduceRows<2>(row, next, x, plan, out0, out1);
}

__attribute__((target("avx2"))) void AddWeightedAVX2(float* sums, const float* reduced, float weight,
                                                    std::size_t n, bool first)
{
    const __m256 w = _mm256_set1_ps(weight);
    std::size_t i = 0;
    // The first row overwrites sums, so what an earlier target row left there does not matter.
    if (first) {
        for (; i + 8 <= n; i += 8)
            _mm256_storeu_ps(sums + i, _mm256_mul_ps(_mm256_loadu_ps(reduced + i), w));
    } else {
        // Multiply and add stay separate as in the portable loop; a fused step would round once
        // and could change the last bits.
        for (; i + 8 <= n; i += 8)
            _mm256_storeu_ps(sums + i,
                             _mm256_add_ps(_mm256_loadu_ps(sums + i), _mm256_mul_ps(_mm256_loadu_ps(reduced + i), w)));
    }
    // With four floats a pixel, an odd width leaves 4 floats here and an even one none.
    AddWeightedPortable(sums + i, reduced + i, weight, n - i, first);
}

// Two pixels' four sums rounded as Mean rounds them: clamped, then truncated.
__attribute__((target("avx2"))) inline __m256i Means(const float* s, __m256 inverse)
{
    // Adding 0.5 before truncation rounds to nearest: a mean of 99.6 becomes 100.1 and then 100.
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(s), inverse), _mm256_set1_ps(0.5f));
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
}

__attribute__((target("avx2"))) void FinishRowAVX2(const float* sums, float inverse, int width, bool bgr,
                                                  uint8_t* out)
{
    const __m256 inv = _mm256_set1_ps(inverse);
    // packs and packus work per 128-bit lane; this puts the 8 pixels back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Drops every fourth byte, packing 4 pixels into 12 bytes; the -1 entries write zeros in the
    // last 4.
    const __m128i three = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // A 24-bit step writes 4 bytes past its 8 pixels, which the next step rewrites.
    const int stop = bgr ? width - 9 : width - 7;
    // A 24-bit step writes 28 bytes and 9 pixels hold only 27, so it runs while at least 10 pixels
    // remain. At width 10 one step is taken and 2 pixels are left over.
    for (; x < stop; x += 8, sums += 32) {
        const __m256i a = _mm256_packs_epi32(Means(sums, inv), Means(sums + 8, inv));
        const __m256i b = _mm256_packs_epi32(Means(sums + 16, inv), Means(sums + 24, inv));
        // Before the permute the pixels lie as 0, 2, 4, 6, 1, 3, 5, 7. The values are already
        // within 0 to 255, so neither pack saturates.
        const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order);
        if (bgr) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_shuffle_epi8(_mm256_castsi256_si128(pixels), three));
            // Starts at byte 12 to cover the four zeros of the store before, so the two must keep
            // this order.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12),
                             _mm_shuffle_epi8(_mm256_extracti128_si256(pixels, 1), three));
            out += 24;
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(pixels, opaque));
            out += 32;
        }
    }
    // sums and out have moved on with x, so this finishes the remaining pixels, or the whole row
    // when it is too narrow for a step.
    FinishRowPortable(sums, inverse, width - x, bgr, out);
}

#else

// The pair plan is ignored here; the axis plan alone gives the runs and weights.
void ReduceRowAVX2(const uint32_t* row, const TAxisPlan& x, const TPairPlan&, float* out)
{
    ReduceRowPortable(row, x, out);
}

void ReduceTwoRowsAVX2(const uint32_t* row, std::ptrdiff_t next, const TAxisPlan& x, const TPairPlan&,
                       float* out0, float* out1)
{
    ReduceRowPortable(row, x, out0);
    ReduceRowPortable(row + next, x, out1);
}

void AddWeightedAVX2(float* sums, const float* reduced, float weight, std::size_t n, bool first)
{
    AddWeightedPortable(sums, reduced, weight, n, first);
}

void FinishRowAVX2(const float* sums, float inverse, int width, bool bgr, uint8_t* out)
{
    FinishRowPortable(sums, inverse, width, bgr, out);
}

#endif

}  // namespace minateru
