// SPDX-License-Identifier: GPL-2.0-or-later
// The fast path. A neighbour's weight is the product of its x and y overlaps with
// the sample box, so the four-term sum of SampleBilinear factors exactly into a
// horizontal and a vertical step; integers make the result the same to the bit.
// A neighbour outside the source gets weight 0, which is what reading black gives.
#include "imaging/resample_fast.h"

#include "graphics/rows/row_bands.h"
#include "graphics/stretch/axis.h"
#include "graphics/stretch/loops.h"
#include "imaging/geometry.h"
#include "imaging/resample_kernels.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace minateru {

namespace {

int32_t Floor(double value)
{
    return static_cast<int32_t>(std::floor(value));
}

// The sample's neighbours along one axis, at the same positions as the literal path:
// coordinate t × scale rounded to a double. A neighbour outside the source adds
// nothing, so the run is the two pixels inside it next to the sample (one in a source
// one pixel wide), the outside one's weight given to none.
TAxisPlan BilinearAxis(int32_t count, double scale, int32_t sourceSize)
{
    TAxisPlan plan;
    plan.Pixels.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int32_t t = 0; t < count; ++t) {
        const double p = t * scale;
        const int32_t c = Floor(p * 1024);
        const int32_t i = Floor(p - 0.5);
        const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(i) << 10);
        int32_t lo, hi;
        IntersectRange(b, b + 1024, c - 512, c + 512, lo, hi);
        const int32_t w0 = hi - lo;
        IntersectRange(b + 1024, b + 2048, c - 512, c + 512, lo, hi);
        const int32_t w1 = hi - lo;
        const bool in0 = i >= 0 && i < sourceSize;
        const bool in1 = i + 1 >= 0 && i + 1 < sourceSize;
        if (sourceSize < 2) {
            const int32_t w = in0 ? w0 : w1;
            plan.Add(0, &w, 1);
        } else if (!in0) {  // left of the source: only pixel 0 counts
            const int32_t w[2] = {w1, 0};
            plan.Add(0, w, 2);
        } else if (!in1) {  // right of it: only the last pixel counts
            const int32_t w[2] = {0, w0};
            plan.Add(sourceSize - 2, w, 2);
        } else {
            const int32_t w[2] = {w0, w1};
            plan.Add(i, w, 2);
        }
    }
    return plan;
}

// An axis in the loops' form.
std::vector<TPairTap> PairTaps(const TAxisPlan& axis)
{
    std::vector<TPairTap> taps(axis.Size());
    for (std::size_t t = 0; t < taps.size(); ++t) {
        const TTaps& run = axis.Pixels[t];
        const int32_t* w = axis.Weights.data() + run.Weights;
        const bool two = run.Count > 1;
        taps[t] = {run.First, two ? run.First + 1 : run.First,
                   static_cast<uint32_t>(w[0]) | (two ? static_cast<uint32_t>(w[1]) << 16 : 0)};
    }
    return taps;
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

template <int BytesPerPixel>
void ResampleRowOf(const uint8_t* row0, const uint8_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                   uint8_t* out)
{
    const uint64_t wy0 = wy & 0xFFFFu, wy1 = wy >> 16;
    for (int32_t x = 0; x < width; ++x, ++c) {
        const uint32_t p00 = Load<BytesPerPixel>(row0, c->i0), p01 = Load<BytesPerPixel>(row0, c->i1);
        const uint32_t p10 = Load<BytesPerPixel>(row1, c->i0), p11 = Load<BytesPerPixel>(row1, c->i1);
        const uint64_t wx0 = c->weights & 0xFFFFu, wx1 = c->weights >> 16;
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

// Every target row's two source rows and the columns, in the loops' form, and the
// loops that run: AVX2 takes each pair of columns in one load, so it needs a source
// of at least 2 columns; 3-byte pixels have portable loops only.
struct TResamplePlan {
    int bytesPerPixel = 4;
    TLoops loops = TLoops::Portable;
    std::vector<TPairTap> columns;
    std::vector<TPairTap> rows;
    int32_t width = 0;
};

TResamplePlan MakePlan(int sourceWidth, int sourceHeight, int bytesPerPixel, int32_t width, int32_t height,
                       double sx, double sy, TLoops loops)
{
    TResamplePlan p;
    p.bytesPerPixel = bytesPerPixel;
    p.width = width;
    p.columns = PairTaps(BilinearAxis(width, sx, sourceWidth));
    p.rows = PairTaps(BilinearAxis(height, sy, sourceHeight));
    if (loops == TLoops::AVX2 && sourceWidth < 2)
        loops = TLoops::SSE2;
    p.loops = bytesPerPixel == 4 ? loops : TLoops::Portable;
    return p;
}

void ResampleOneRow(const TResamplePlan& p, const uint8_t* row0, const uint8_t* row1, const TPairTap& r, uint8_t* out)
{
    const auto* in0 = reinterpret_cast<const uint32_t*>(row0);
    const auto* in1 = reinterpret_cast<const uint32_t*>(row1);
    switch (p.loops) {
    case TLoops::AVX2:
        ResampleRowAVX2(in0, in1, r.weights, p.columns.data(), p.width, reinterpret_cast<uint32_t*>(out));
        return;
    case TLoops::SSE2:
        ResampleRowSSE2(in0, in1, r.weights, p.columns.data(), p.width, reinterpret_cast<uint32_t*>(out));
        return;
    case TLoops::Portable:
        ResampleRowPortable(row0, row1, r.weights, p.columns.data(), p.width, p.bytesPerPixel, out);
        return;
    }
}

// Bands of target rows per thread.
constexpr int ResampleBandRows = 16;

}  // namespace

void ResampleRowPortable(const uint8_t* row0, const uint8_t* row1, uint32_t wy, const TPairTap* c, int32_t width,
                         int bytesPerPixel, uint8_t* out)
{
    if (bytesPerPixel == 4)
        ResampleRowOf<4>(row0, row1, wy, c, width, out);
    else
        ResampleRowOf<3>(row0, row1, wy, c, width, out);
}

bool CanResampleFast(const TBitmap& bitmap)
{
    return (bitmap.IsDevice32() || bitmap.PixelFormat() == TPixelFormat::pf24bit) && !bitmap.Image().isNull();
}

void ResampleFast(const TBitmap& source, TBitmap& target, double sx, double sy,
                  const std::function<void(int32_t row)>& beforeRow)
{
    const TResamplePlan p = MakePlan(source.Width(), source.Height(),
                                     source.PixelFormat() == TPixelFormat::pf24bit ? 3 : 4, target.Width(),
                                     target.Height(), sx, sy, BestLoops());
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
                const TPairTap& r = p.rows[static_cast<std::size_t>(y)];
                ResampleOneRow(p, in[static_cast<std::size_t>(r.i0)], in[static_cast<std::size_t>(r.i1)], r,
                               out[static_cast<std::size_t>(y)]);
            }
        },
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                beforeRow(y);
        });
}

void ResampleFastRows(TForwardRows& source, QImage& target, double sx, double sy,
                      const std::function<void(int32_t row)>& beforeRow)
{
    TResamplePlan p =
        MakePlan(source.Width(), source.Height(), 4, target.width(), target.height(), sx, sy, BestLoops());
    // A neighbour of weight 0 adds nothing, so it may name the other row: the rows
    // asked for then never go down, as the stream wants.
    for (TPairTap& r : p.rows) {
        if ((r.weights & 0xFFFFu) == 0)
            r.i0 = r.i1;
        if ((r.weights >> 16) == 0)
            r.i1 = r.i0;
    }
    for (int32_t y = 0; y < target.height(); ++y) {
        beforeRow(y);
        const TPairTap& r = p.rows[static_cast<std::size_t>(y)];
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
