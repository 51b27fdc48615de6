// The stretch's AVX2 loops, chosen at run time: the row pass weights four source
// pixels per step with madd, the column pass and the rounding work 8 floats a step.
#include "graphics/stretch_kernels.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attributes and __builtin_cpu_supports below are GCC and Clang extensions, so any
// other compiler or processor takes the portable forwarders at the end.
#define MINATERU_STRETCH_AVX2 1
#endif

namespace {

// Gives 0 for a pixel outside target pixel t's span, which lets a window be wider than the span:
// with first 7 and count 3, pixels 7 to 9 have weights, while 6 and 10 give 0.
int32_t OverlapAt(const TStretchAxis& x, std::size_t t, int32_t pixel)
{
    const int32_t i = pixel - x.first[t];
    return i >= 0 && i < x.count[t] ? x.weights[x.offset[t] + static_cast<std::size_t>(i)] : 0;
}

}  // namespace

// ReduceRowAVX2 indexes the plan for each target pixel without checking its size, so an empty plan
// must not reach it unless the axis is empty too.
TQuadPlan QuadPlan(const TStretchAxis& x, int sourceWidth)
{
    TQuadPlan plan;
    if (x.largestWeight > 0x7FFF)  // madd multiplies signed 16-bit words
        return plan;
    const std::size_t n = x.first.size();
    plan.start.resize(n);
    plan.quads.resize(n);
    plan.offset.resize(n);
    for (std::size_t t = 0; t < n; ++t) {
        // Rounded up to whole groups of four: 5 source pixels take 2 groups. In a row of 10, a
        // span of 3 from pixel 7 starts its window at 6, and pixel 6 weighs 0.
        const int32_t quads = (x.count[t] + 3) / 4;
        // The window stays inside the row: one that would pass its end starts earlier.
        int32_t start = std::min(x.first[t], sourceWidth - 4 * quads);
        // The row is shorter than the window, as with 6 pixels and 2 groups (6 - 8 = -2), so no
        // start would keep the 16-byte loads inside it.
        if (start < 0)
            start = -1;
        plan.start[t] = start;
        plan.quads[t] = start < 0 ? 0 : quads;
        plan.offset[t] = static_cast<uint32_t>(plan.weights.size());
        for (int32_t g = 0; g < plan.quads[t]; ++g)
            for (int32_t half = 0; half < 2; ++half) {
                const int32_t pixel = start + 4 * g + 2 * half;
                // The left pixel's overlap goes in the low half, matching the byte order
                // ReduceRowAVX2 shuffles into: overlaps 3 and 5 give 0x00050003.
                const uint32_t word = static_cast<uint32_t>(OverlapAt(x, t, pixel)) |
                                      (static_cast<uint32_t>(OverlapAt(x, t, pixel + 1)) << 16);
                // One copy for each of the four channels, so a pair of pixels fills a 128-bit lane
                // and a group of four fills 8 words.
                plan.weights.insert(plan.weights.end(), 4, static_cast<int32_t>(word));
            }
    }
    return plan;
}

#if defined(MINATERU_STRETCH_AVX2)

bool HaveStretchAVX2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Only to be called once HaveStretchAVX2 has returned true, since the attribute allows AVX2
// instructions here whatever the build's own target is.
__attribute__((target("avx2"))) void ReduceRowAVX2(const uint32_t* row, const TStretchAxis& x,
                                                  const TQuadPlan& plan, float* out)
{
    // Two pixels' bytes interleaved channel by channel, so madd weights the pair.
    const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const std::size_t n = x.first.size();
    const int32_t* start = plan.start.data();
    const int32_t* quads = plan.quads.data();
    const uint32_t* offset = plan.offset.data();
    for (std::size_t t = 0; t < n; ++t, out += 4) {
        if (start[t] < 0) {
            ReduceSpanPortable(row, x, t, out);
            continue;
        }
        const uint32_t* p = row + start[t];
        const int32_t* w = plan.weights.data() + offset[t];
        __m256i sum = _mm256_setzero_si256();
        for (int32_t g = 0; g < quads[t]; ++g, p += 4, w += 8) {
            const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pairs);
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_cvtepu8_epi16(v),
                                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w))));
        }
        // The low lane holds the sums of each group's first two pixels and the high lane those of
        // its last two; adding them gives the four channel sums.
        const __m128i s = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        _mm_storeu_ps(out, _mm_cvtepi32_ps(s));
    }
}

__attribute__((target("avx2"))) void AddWeightedAVX2(float* sums, const float* reduced, float weight,
                                                    std::size_t n, bool first)
{
    const __m256 w = _mm256_set1_ps(weight);
    std::size_t i = 0;
    // The first row stores without reading sums, so whatever an earlier target row left there does
    // not matter.
    if (first) {
        for (; i + 8 <= n; i += 8)
            _mm256_storeu_ps(sums + i, _mm256_mul_ps(_mm256_loadu_ps(reduced + i), w));
    } else {
        for (; i + 8 <= n; i += 8)
            _mm256_storeu_ps(sums + i,
                             _mm256_add_ps(_mm256_loadu_ps(sums + i), _mm256_mul_ps(_mm256_loadu_ps(reduced + i), w)));
    }
    // Takes the last n % 8 floats, or all of them when n is below 8.
    AddWeightedPortable(sums + i, reduced + i, weight, n - i, first);
}

// Two pixels' four sums rounded as Mean rounds them: clamped, then truncated.
__attribute__((target("avx2"))) inline __m256i Means(const float* s, __m256 inverse)
{
    // Adding 0.5 makes the truncation round to nearest: 99.6 becomes 100.1, then 100.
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
    const __m128i three = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // A 24-bit step writes 4 bytes past its 8 pixels, which the next step rewrites.
    const int stop = bgr ? width - 9 : width - 7;
    // A 24-bit step touches 12 + 16 = 28 bytes, so it needs 10 pixels left (30 bytes); 9 would
    // give only 27. A 32-bit step needs just its own 8.
    for (; x < stop; x += 8, sums += 32) {
        const __m256i a = _mm256_packs_epi32(Means(sums, inv), Means(sums + 8, inv));
        const __m256i b = _mm256_packs_epi32(Means(sums + 16, inv), Means(sums + 24, inv));
        // The packing leaves pixels 0 2 4 6 in the low lane and 1 3 5 7 in the high one, hence the
        // permutation.
        const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order);
        if (bgr) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_shuffle_epi8(_mm256_castsi256_si128(pixels), three));
            // Starts at byte 12, over the four zero bytes that the first store left after its 4
            // pixels.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12),
                             _mm_shuffle_epi8(_mm256_extracti128_si256(pixels, 1), three));
            out += 24;
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(pixels, opaque));
            out += 32;
        }
    }
    // After a 24-bit step at least 2 pixels remain, whose 6 bytes cover the 4 written too far.
    FinishRowPortable(sums, inverse, width - x, bgr, out);
}

#else

bool HaveStretchAVX2()
{
    return false;
}

void ReduceRowAVX2(const uint32_t* row, const TStretchAxis& x, const TQuadPlan&, float* out)
{
    ReduceRowPortable(row, x, out);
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
