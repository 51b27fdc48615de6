// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler's AVX2 loop, chosen at run time: two target pixels at a time, one in
// each 128-bit lane. Rows first: each lane interleaves the two rows' bytes of its
// pixel pair and weights them with the y pair; then the two columns with the x pair,
// through the high and low parts as in the SSE2 loop.
#include "imaging/resample_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MINATERU_RESAMPLE_AVX2 1
#endif

namespace minateru {

#if defined(MINATERU_RESAMPLE_AVX2)

__attribute__((target("avx2"))) void ResampleRowAVX2(const uint32_t* row0, const uint32_t* row1, uint32_t wyPair,
                                                     const TPairTap* c, int32_t width, uint32_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wy = _mm256_set1_epi32(static_cast<int>(wyPair));
    const __m256i low = _mm256_set1_epi32(0xFF);
    for (int32_t x = 0; x < width; x += 2) {
        const TPairTap& t0 = c[x];
        const TPairTap& t1 = c[x + 1 < width ? x + 1 : x];
        const __m128i p0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + t0.i0)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + t0.i0)));
        const __m128i p1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + t1.i0)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + t1.i0)));
        const __m256i p = _mm256_inserti128_si256(_mm256_castsi128_si256(p0), p1, 1);
        const __m256i v0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(p, zero), wy);
        const __m256i v1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(p, zero), wy);
        const __m256i wx = _mm256_set_m128i(_mm_set1_epi32(static_cast<int>(t1.weights)),
                                            _mm_set1_epi32(static_cast<int>(t0.weights)));
        const __m256i high = _mm256_or_si256(_mm256_srli_epi32(v0, 8), _mm256_slli_epi32(_mm256_srli_epi32(v1, 8), 16));
        const __m256i lowPart =
            _mm256_or_si256(_mm256_and_si256(v0, low), _mm256_slli_epi32(_mm256_and_si256(v1, low), 16));
        __m256i sum =
            _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(high, wx), 8), _mm256_madd_epi16(lowPart, wx));
        sum = _mm256_srli_epi32(sum, 20);
        sum = _mm256_packs_epi32(sum, sum);
        sum = _mm256_packus_epi16(sum, sum);
        out[x] = static_cast<uint32_t>(_mm256_cvtsi256_si32(sum)) | 0xFF000000u;
        if (x + 1 < width)
            out[x + 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(sum, 1))) | 0xFF000000u;
    }
}

#else

void ResampleRowAVX2(const uint32_t* row0, const uint32_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                     uint32_t* out)
{
    ResampleRowSSE2(row0, row1, wy, c, width, out);
}

#endif

}  // namespace minateru
