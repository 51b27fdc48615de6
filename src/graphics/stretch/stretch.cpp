// SPDX-License-Identifier: GPL-2.0-or-later
// The area average, separable: the row pass sums whole-number overlaps in integers,
// exact in float as well, and the column pass adds the reduced rows in float in a
// fixed order, so every path gives the same bytes.
#include "graphics/stretch/stretch.h"

#include "graphics/rows/row_pool.h"
#include "graphics/stretch/stretch_kernels.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>

namespace minateru {

TStretchAxis StretchAxis(int sourceSize, int targetSize)
{
    TStretchAxis axis;
    const std::size_t n = static_cast<std::size_t>(targetSize);
    axis.first.resize(n);
    axis.count.resize(n);
    axis.offset.resize(n);
    const int64_t s = sourceSize, d = targetSize;
    for (int64_t t = 0; t < d; ++t) {
        const int64_t start = t * s, end = (t + 1) * s;  // in units of 1/d source pixel
        const int64_t first = start / d, last = (end - 1) / d;
        const std::size_t i = static_cast<std::size_t>(t);
        axis.first[i] = static_cast<int32_t>(first);
        axis.count[i] = static_cast<int32_t>(last - first + 1);
        axis.offset[i] = static_cast<uint32_t>(axis.weights.size());
        for (int64_t p = first; p <= last; ++p) {
            const int32_t w = static_cast<int32_t>(std::min(end, (p + 1) * d) - std::max(start, p * d));
            axis.weights.push_back(w);
            axis.largestWeight = std::max(axis.largestWeight, w);
        }
    }
    return axis;
}

void ReduceSpanPortable(const uint32_t* row, const TStretchAxis& x, std::size_t t, float* out)
{
    const uint32_t* p = row + x.first[t];
    const int32_t* w = x.weights.data() + x.offset[t];
    // The overlaps of one target pixel sum to the source width, so 32 bits hold the
    // sums of any row up to 16 million pixels.
    uint32_t b = 0, g = 0, r = 0;
    for (int32_t i = 0; i < x.count[t]; ++i) {
        const uint32_t weight = static_cast<uint32_t>(w[i]), v = p[i];
        b += weight * (v & 0xFF);
        g += weight * ((v >> 8) & 0xFF);
        r += weight * ((v >> 16) & 0xFF);
    }
    out[0] = static_cast<float>(b);
    out[1] = static_cast<float>(g);
    out[2] = static_cast<float>(r);
    out[3] = 0;
}

void ReduceRowPortable(const uint32_t* row, const TStretchAxis& x, float* out)
{
    for (std::size_t t = 0; t < x.first.size(); ++t, out += 4)
        ReduceSpanPortable(row, x, t, out);
}

void AddWeightedPortable(float* sums, const float* reduced, float weight, std::size_t n, bool first)
{
    // 0 + x is x, so setting the first row gives what adding it to zeros would.
    if (first) {
        for (std::size_t i = 0; i < n; ++i)
            sums[i] = reduced[i] * weight;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            sums[i] += reduced[i] * weight;
    }
}

namespace {

uint8_t Mean(float sum, float inverse)
{
    const float v = sum * inverse + 0.5f;
    return static_cast<uint8_t>(v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int>(v));
}

}  // namespace

void FinishRowPortable(const float* sums, float inverse, int width, bool bgr, uint8_t* out)
{
    for (int x = 0; x < width; ++x, sums += 4) {
        out[0] = Mean(sums[0], inverse);
        out[1] = Mean(sums[1], inverse);
        out[2] = Mean(sums[2], inverse);
        if (bgr) {
            out += 3;
        } else {
            out[3] = 0xFF;
            out += 4;
        }
    }
}

namespace {

// The reduced source rows at hand. A target row needs its rows in order, and the
// next target row starts at or after its last one, so the lowest row held is the
// one to drop; four are enough for a pair of new rows beside the shared one.
struct TReducedRows {
    explicit TReducedRows(std::size_t n)
    {
        for (std::vector<float>& d : data)
            d.resize(n + 4);  // the AVX2 row pass writes a dummy partner of an odd last pixel
    }
    int Find(int row) const
    {
        for (int i = 0; i < 4; ++i)
            if (held[i] == row)
                return i;
        return -1;
    }
    int Drop(int keep) const
    {
        int lowest = keep == 0 ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            if (i != keep && held[i] < held[lowest])
                lowest = i;
        return lowest;
    }
    std::vector<float> data[4];
    int held[4] = {-1, -1, -1, -1};
};

// What every band of one stretch shares.
struct TStretchPlan {
    TStretchAxis columns;
    TStretchAxis rows;
    TPairPlan plan;
    TStretchLoops loops;
    int width;
    float inverse;
    bool bgr;
};

TStretchPlan MakePlan(int sw, int sh, int width, int height, QImage::Format format, TStretchLoops loops)
{
    TStretchPlan p{StretchAxis(sw, width), StretchAxis(sh, height), {}, loops, width, 0, false};
    if (loops != TStretchLoops::Portable)
        p.plan = PairPlan(p.columns, sw);
    if (p.plan.groups.empty())
        p.loops = TStretchLoops::Portable;
    p.inverse = static_cast<float>(1.0 / (static_cast<double>(sw) * static_cast<double>(sh)));
    p.bgr = format == QImage::Format_BGR888;
    return p;
}

// Target rows [y0, y1) from the source rows that lines gives; each source row is
// asked for once, in increasing order, and lines.Done(j) says rows below j are used.
template <class Lines>
void StretchBand(const TStretchPlan& p, Lines& lines, QImage& result, int y0, int y1,
                 TRowsDoneBands* rowsDone = nullptr)
{
    const bool avx2 = p.loops == TStretchLoops::AVX2;
    const std::size_t n = static_cast<std::size_t>(p.width) * 4;
    TReducedRows reduced(n);
    std::vector<float> sums(n);
    for (int y = y0; y < y1; ++y) {
        const std::size_t ty = static_cast<std::size_t>(y);
        const int first = p.rows.first[ty], count = p.rows.count[ty];
        for (int k = 0; k < count; ++k) {
            const int j = first + k;
            int slot = reduced.Find(j);
            if (slot < 0) {
                slot = reduced.Drop(-1);
                if (avx2 && k + 1 < count && reduced.Find(j + 1) < 0) {
                    const int second = reduced.Drop(slot);
                    const uint32_t* next = lines.Get(j + 1);
                    const uint32_t* line = lines.Get(j);
                    ReduceTwoRowsAVX2(line, next - line, p.columns, p.plan, reduced.data[slot].data(),
                                      reduced.data[second].data());
                    reduced.held[second] = j + 1;
                    lines.Done(j + 2);
                } else {
                    const uint32_t* line = lines.Get(j);
                    if (avx2)
                        ReduceRowAVX2(line, p.columns, p.plan, reduced.data[slot].data());
                    else if (p.loops == TStretchLoops::SSE2)
                        ReduceRowSSE2(line, p.columns, p.plan, reduced.data[slot].data());
                    else
                        ReduceRowPortable(line, p.columns, reduced.data[slot].data());
                    lines.Done(j + 1);
                }
                reduced.held[slot] = j;
            }
            const float weight = static_cast<float>(p.rows.weights[p.rows.offset[ty] + static_cast<std::size_t>(k)]);
            if (avx2)
                AddWeightedAVX2(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
            else if (p.loops == TStretchLoops::SSE2)
                AddWeightedSSE2(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
            else
                AddWeightedPortable(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
        }
        if (avx2)
            FinishRowAVX2(sums.data(), p.inverse, p.width, p.bgr, result.scanLine(y));
        else
            FinishRowPortable(sums.data(), p.inverse, p.width, p.bgr, result.scanLine(y));
        if (rowsDone)
            rowsDone->Finished(result, y + 1);
    }
}

struct TImageLines {
    const QImage& image;
    const uint32_t* Get(int j) const { return reinterpret_cast<const uint32_t*>(image.constScanLine(j)); }
    void Done(int) const {}
};

struct TStreamLines {
    TPictureRows& rows;
    const uint32_t* Get(int j) const { return rows.Row(j); }
    void Done(int j) const { rows.Release(j); }
};

QImage NewResult(int width, int height, QImage::Format format)
{
    QImage result(width, height, format);
    if (result.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    return result;
}

TStretchLoops BestLoops()
{
    return HaveStretchAVX2() ? TStretchLoops::AVX2 : HaveStretchSSE2() ? TStretchLoops::SSE2 : TStretchLoops::Portable;
}

// Bands of target rows per thread: a band reduces again the one source row it
// shares with the band before, a small cost for rows that do not wait on each other.
constexpr int StretchBandRows = 32;

}  // namespace

QImage AreaAverageStretchWith(const QImage& source, int width, int height, QImage::Format format,
                              TStretchLoops loops)
{
    QImage result = NewResult(width, height, format);
    if (source.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    const TStretchPlan p = MakePlan(source.width(), source.height(), width, height, format, loops);
    ForEachRowBand(height, StretchBandRows, [&](int y0, int y1) {
        TImageLines lines{source};
        StretchBand(p, lines, result, y0, y1);
    });
    return result;
}

QImage AreaAverageStretchRows(TPictureRows& source, int width, int height, QImage::Format format,
                              const TRowsDoneHook& rowsDone)
{
    QImage result = NewResult(width, height, format);
    const TStretchPlan p = MakePlan(source.Width(), source.Height(), width, height, format, BestLoops());
    TStreamLines lines{source};
    TRowsDoneBands bands(rowsDone);
    StretchBand(p, lines, result, 0, height, &bands);
    return result;
}

QImage AreaAverageStretch(const QImage& source, int width, int height, QImage::Format format)
{
    return AreaAverageStretchWith(source, width, height, format, BestLoops());
}

}  // namespace minateru
