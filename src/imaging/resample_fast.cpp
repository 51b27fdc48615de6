// SPDX-License-Identifier: GPL-2.0-or-later
// The fast path. A neighbour's weight is the product of its x and y overlaps with
// the sample box, so the four-term sum of SampleBilinear factors exactly into a
// horizontal and a vertical step; integers make the result the same to the bit.
// A neighbour outside the source gets weight 0, which is what reading black gives.
#include "imaging/resample_fast.h"

#include "graphics/rows/row_pool.h"
#include "imaging/geometry.h"

#include <algorithm>

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MINATERU_HAVE_AVX2_PATH 1
#endif

namespace minateru {

namespace {

// One axis of one target pixel: the two source indices (clamped into the source)
// and their overlaps with the sample box.
struct TTap {
    int32_t i0;
    int32_t i1;
    uint32_t w0;
    uint32_t w1;
};

int32_t Floor(double value)
{
    return static_cast<int32_t>(std::floor(value));
}

// The same positions as the literal path: coordinate t × scale rounded to a double.
std::vector<TTap> Taps(int32_t count, double scale, int32_t sourceSize)
{
    std::vector<TTap> taps(static_cast<std::size_t>(count));
    for (int32_t t = 0; t < count; ++t) {
        const double p = t * scale;
        const int32_t c = Floor(p * 1024);
        const int32_t i = Floor(p - 0.5);
        const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(i) << 10);
        int32_t lo, hi;
        IntersectRange(b, b + 1024, c - 512, c + 512, lo, hi);
        uint32_t w0 = static_cast<uint32_t>(hi - lo);
        IntersectRange(b + 1024, b + 2048, c - 512, c + 512, lo, hi);
        uint32_t w1 = static_cast<uint32_t>(hi - lo);
        const bool in0 = i >= 0 && i < sourceSize;
        const bool in1 = i + 1 >= 0 && i + 1 < sourceSize;
        taps[static_cast<std::size_t>(t)] = {in0 ? i : 0, in1 ? i + 1 : 0, in0 ? w0 : 0, in1 ? w1 : 0};
    }
    return taps;
}

// The same taps as two neighbouring source pixels, base and base + 1, so both come
// in one load: a neighbour outside the source (weight 0) is swapped for the one on
// the other side. Needs a source of at least 2 pixels on the axis.
struct TPairTap {
    int32_t base;
    uint32_t weights;  // 16-bit pair: weight of base, weight of base + 1
};

std::vector<TPairTap> PairTaps(const std::vector<TTap>& taps, int32_t sourceSize)
{
    std::vector<TPairTap> pairs(taps.size());
    for (std::size_t t = 0; t < taps.size(); ++t) {
        const TTap& tap = taps[t];
        int32_t base = tap.i0;
        uint32_t wa = tap.w0, wb = tap.w1;
        if (tap.i1 != tap.i0 + 1) {
            if (tap.w0 == 0) {  // left of the source: only pixel 0 counts
                base = 0;
                wa = tap.w1;
                wb = 0;
            } else {  // right of it: only the last pixel counts
                base = sourceSize - 2;
                wa = 0;
                wb = tap.w0;
            }
        }
        pairs[t] = {base, wa | (wb << 16)};
    }
    return pairs;
}

// Blue and red of a pixel in the two 32-bit halves of a 64-bit word, so that one
// multiplication weights both; no half can carry into the other (at most 255 × 2^20).
inline uint64_t BlueRed(uint32_t bgrx)
{
    return (bgrx & 0xFFu) | (static_cast<uint64_t>(bgrx & 0xFF0000u) << 16);
}

inline uint32_t Green(uint32_t bgrx)
{
    return (bgrx >> 8) & 0xFFu;
}

template <int BytesPerPixel>
inline uint32_t Load(const uint8_t* row, int32_t x)
{
    if constexpr (BytesPerPixel == 4) {
        return reinterpret_cast<const uint32_t*>(row)[x];
    } else {
        const uint8_t* p = row + 3 * x;
        return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    }
}

#if defined(__SSE2__)
// One row of 32-bit pixels with SSE2. Each step is a multiply-add of 16-bit pairs:
// first the two columns of a row with their x weights, then the two rows with their
// y weights. The row sums (at most 255 × 1024) do not fit 16 bits, so they go
// through the second step as a high part (sum >> 8) and a low part (sum & 255),
// joined again after it: still the exact integer sum.
void ResampleRow32(const uint32_t* row0, const uint32_t* row1, const TTap* c, int32_t width, uint32_t wy0,
                   uint32_t wy1, uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i wy = _mm_set1_epi32(static_cast<int>(wy0 | (wy1 << 16)));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int32_t x = 0; x < width; ++x, ++c) {
        const __m128i wx = _mm_set1_epi32(static_cast<int>(c->w0 | (c->w1 << 16)));
        const __m128i a = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row0[c->i0])), _mm_cvtsi32_si128(static_cast<int>(row0[c->i1]))),
            zero);
        const __m128i b = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row1[c->i0])), _mm_cvtsi32_si128(static_cast<int>(row1[c->i1]))),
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
#endif

#if defined(MINATERU_HAVE_AVX2_PATH)
// Two target pixels at a time, one in each 128-bit lane. Rows first: each lane
// interleaves the two rows' bytes of its pixel pair and weights them with the y
// pair; then the two columns with the x pair, through the high and low parts as
// in ResampleRow32.
__attribute__((target("avx2"))) void ResampleRowAVX2(const uint32_t* row0, const uint32_t* row1,
                                                    const TPairTap* c, int32_t width, uint32_t wyPair,
                                                    uint32_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wy = _mm256_set1_epi32(static_cast<int>(wyPair));
    const __m256i low = _mm256_set1_epi32(0xFF);
    for (int32_t x = 0; x < width; x += 2) {
        const TPairTap& t0 = c[x];
        const TPairTap& t1 = c[x + 1 < width ? x + 1 : x];
        const __m128i p0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + t0.base)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + t0.base)));
        const __m128i p1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + t1.base)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + t1.base)));
        const __m256i p = _mm256_inserti128_si256(_mm256_castsi128_si256(p0), p1, 1);
        const __m256i v0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(p, zero), wy);
        const __m256i v1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(p, zero), wy);
        const __m256i wx = _mm256_set_m128i(_mm_set1_epi32(static_cast<int>(t1.weights)),
                                            _mm_set1_epi32(static_cast<int>(t0.weights)));
        const __m256i high =
            _mm256_or_si256(_mm256_srli_epi32(v0, 8), _mm256_slli_epi32(_mm256_srli_epi32(v1, 8), 16));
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

bool HaveAVX2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// One target row from its two source rows, row0 weighted wy0 and row1 wy1, in the
// loops the pixel size and the processor allow.
template <int BytesPerPixel>
void ResampleRow(const uint8_t* row0, const uint8_t* row1, uint32_t wy0In, uint32_t wy1In, const TTap* c,
                 int32_t width, uint8_t* out)
{
#if defined(__SSE2__)
    if constexpr (BytesPerPixel == 4) {
        ResampleRow32(reinterpret_cast<const uint32_t*>(row0), reinterpret_cast<const uint32_t*>(row1), c, width,
                      wy0In, wy1In, reinterpret_cast<uint32_t*>(out));
        return;
    }
#endif
    const uint64_t wy0 = wy0In, wy1 = wy1In;
    for (int32_t x = 0; x < width; ++x, ++c) {
        const uint32_t p00 = Load<BytesPerPixel>(row0, c->i0), p01 = Load<BytesPerPixel>(row0, c->i1);
        const uint32_t p10 = Load<BytesPerPixel>(row1, c->i0), p11 = Load<BytesPerPixel>(row1, c->i1);
        const uint64_t wx0 = c->w0, wx1 = c->w1;
        const uint64_t br = wy0 * (wx0 * BlueRed(p00) + wx1 * BlueRed(p01)) +
                            wy1 * (wx0 * BlueRed(p10) + wx1 * BlueRed(p11));
        const uint32_t g = static_cast<uint32_t>(wy0 * (wx0 * Green(p00) + wx1 * Green(p01)) +
                                                 wy1 * (wx0 * Green(p10) + wx1 * Green(p11)));
        const uint32_t blue = static_cast<uint32_t>(br >> 20) & 0xFFu;
        const uint32_t red = static_cast<uint32_t>(br >> 52) & 0xFFu;
        const uint32_t green = (g >> 20) & 0xFFu;
        if constexpr (BytesPerPixel == 4) {
            reinterpret_cast<uint32_t*>(out)[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        } else {
            out[3 * x] = static_cast<uint8_t>(blue);
            out[3 * x + 1] = static_cast<uint8_t>(green);
            out[3 * x + 2] = static_cast<uint8_t>(red);
        }
    }
}

// Every target row's two source rows and their weights, and the columns, in the
// form the loops chosen want: pairs of neighbours for AVX2 (32-bit pixels, a source
// of at least 2 × 2), the clamped taps otherwise.
struct TResamplePlan {
    int bytesPerPixel = 4;
    bool wide = false;
    std::vector<TTap> columns;
    std::vector<TPairTap> pairColumns;
    // Per target row: the two source rows and their weights.
    std::vector<TTap> rows;
    int32_t width = 0;
};

TResamplePlan MakePlan(int sourceWidth, int sourceHeight, int bytesPerPixel, int32_t width, int32_t height,
                       double sx, double sy)
{
    TResamplePlan p;
    p.bytesPerPixel = bytesPerPixel;
    p.width = width;
    p.columns = Taps(width, sx, sourceWidth);
    p.rows = Taps(height, sy, sourceHeight);
#if defined(MINATERU_HAVE_AVX2_PATH)
    p.wide = bytesPerPixel == 4 && HaveAVX2() && sourceWidth >= 2 && sourceHeight >= 2;
#endif
    if (p.wide) {
        p.pairColumns = PairTaps(p.columns, sourceWidth);
        // The pair form of a row is two neighbouring rows as well.
        const std::vector<TPairTap> pairRows = PairTaps(p.rows, sourceHeight);
        for (std::size_t y = 0; y < pairRows.size(); ++y)
            p.rows[y] = {pairRows[y].base, pairRows[y].base + 1, pairRows[y].weights & 0xFFFFu,
                         pairRows[y].weights >> 16};
    }
    return p;
}

void ResampleOneRow(const TResamplePlan& p, const uint8_t* row0, const uint8_t* row1, const TTap& r, uint8_t* out)
{
#if defined(MINATERU_HAVE_AVX2_PATH)
    if (p.wide) {
        ResampleRowAVX2(reinterpret_cast<const uint32_t*>(row0), reinterpret_cast<const uint32_t*>(row1),
                        p.pairColumns.data(), p.width, r.w0 | (r.w1 << 16), reinterpret_cast<uint32_t*>(out));
        return;
    }
#endif
    if (p.bytesPerPixel == 4)
        ResampleRow<4>(row0, row1, r.w0, r.w1, p.columns.data(), p.width, out);
    else
        ResampleRow<3>(row0, row1, r.w0, r.w1, p.columns.data(), p.width, out);
}

// Bands of target rows per thread.
constexpr int ResampleBandRows = 16;

}  // namespace

bool CanResampleFast(const TBitmap& bitmap)
{
    return (bitmap.IsDevice32() || bitmap.PixelFormat() == TPixelFormat::pf24bit) && !bitmap.Image().isNull();
}

void ResampleFast(const TBitmap& source, TBitmap& target, double sx, double sy,
                  const std::function<void(int32_t row)>& beforeRow)
{
    const TResamplePlan p = MakePlan(source.Width(), source.Height(),
                                     source.PixelFormat() == TPixelFormat::pf24bit ? 3 : 4, target.Width(),
                                     target.Height(), sx, sy);
    // Row pointers first: the bitmaps' own row access is not for several threads.
    std::vector<const uint8_t*> in(static_cast<std::size_t>(source.Height()));
    for (int32_t j = 0; j < source.Height(); ++j)
        in[static_cast<std::size_t>(j)] = source.ScanLine(j);
    std::vector<uint8_t*> out(static_cast<std::size_t>(target.Height()));
    for (int32_t y = 0; y < target.Height(); ++y)
        out[static_cast<std::size_t>(y)] = target.ScanLine(y);
    ForEachRowBand(
        target.Height(), ResampleBandRows,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const TTap& r = p.rows[static_cast<std::size_t>(y)];
                ResampleOneRow(p, in[static_cast<std::size_t>(r.i0)], in[static_cast<std::size_t>(r.i1)], r,
                               out[static_cast<std::size_t>(y)]);
            }
        },
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                beforeRow(y);
        });
}

void ResampleFastRows(TPictureRows& source, QImage& target, double sx, double sy,
                      const std::function<void(int32_t row)>& beforeRow)
{
    TResamplePlan p = MakePlan(source.Width(), source.Height(), 4, target.width(), target.height(), sx, sy);
    // A neighbour of weight 0 adds nothing, so it may name the other row: the rows
    // asked for then never go down, as the stream wants.
    for (TTap& r : p.rows) {
        if (r.w0 == 0)
            r.i0 = r.i1;
        if (r.w1 == 0)
            r.i1 = r.i0;
    }
    for (int32_t y = 0; y < target.height(); ++y) {
        beforeRow(y);
        const TTap& r = p.rows[static_cast<std::size_t>(y)];
        // The later row first, so that asking for it cannot move the earlier one.
        const int32_t later = std::max(r.i0, r.i1), earlier = std::min(r.i0, r.i1);
        const uint8_t* last = reinterpret_cast<const uint8_t*>(source.Row(later));
        const uint8_t* first = reinterpret_cast<const uint8_t*>(source.Row(earlier));
        const uint8_t* row0 = r.i0 == later ? last : first;
        const uint8_t* row1 = r.i1 == later ? last : first;
        ResampleOneRow(p, row0, row1, r, target.scanLine(y));
        source.Release(std::min(r.i0, r.i1));
    }
}

}  // namespace minateru
