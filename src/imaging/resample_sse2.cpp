// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler's SSE2 loop. Each step is a multiply-add of 16-bit pairs: first the
// two columns of a row with their x weights, then the two rows with their y weights.
// The row sums (at most 255 × 1024) do not fit 16 bits, so they go through the
// second step as a high part (sum >> 8) and a low part (sum & 255), joined again
// after it: still the exact integer sum.
#include "imaging/resample_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace minateru {

#if defined(__SSE2__)

void ResampleRowSSE2(const uint32_t* row0, const uint32_t* row1, uint32_t wyPair, const TPairTap* c, int32_t width,
                     uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i wy = _mm_set1_epi32(static_cast<int>(wyPair));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int32_t x = 0; x < width; ++x, ++c) {
        const __m128i wx = _mm_set1_epi32(static_cast<int>(c->weights));
        const __m128i a = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row0[c->i0])),
                                                              _mm_cvtsi32_si128(static_cast<int>(row0[c->i1]))),
                                            zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row1[c->i0])),
                                                              _mm_cvtsi32_si128(static_cast<int>(row1[c->i1]))),
                                            zero);
        const __m128i h0 = _mm_madd_epi16(a, wx);
        const __m128i h1 = _mm_madd_epi16(b, wx);
        const __m128i high = _mm_or_si128(_mm_srli_epi32(h0, 8), _mm_slli_epi32(_mm_srli_epi32(h1, 8), 16));
        const __m128i lowPart = _mm_or_si128(_mm_and_si128(h0, low), _mm_slli_epi32(_mm_and_si128(h1, low), 16));
        __m128i sum = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(high, wy), 8), _mm_madd_epi16(lowPart, wy));
        sum = _mm_srli_epi32(sum, 20);
        sum = _mm_packs_epi32(sum, sum);
        sum = _mm_packus_epi16(sum, sum);
        out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(sum)) | 0xFF000000u;
    }
}

#else

void ResampleRowSSE2(const uint32_t* row0, const uint32_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                     uint32_t* out)
{
    ResampleRowPortable(reinterpret_cast<const uint8_t*>(row0), reinterpret_cast<const uint8_t*>(row1), wy, c, width, 4,
                        reinterpret_cast<uint8_t*>(out));
}

#endif

}  // namespace minateru
