// SPDX-License-Identifier: GPL-2.0-or-later
// The area average, separable: the row pass sums whole-number overlaps in integers,
// exact in float as well, and the column pass adds the reduced rows in float in a
// fixed order, so every path gives the same bytes.
#include "graphics/stretch/stretch.h"

#include "graphics/rows/row_bands.h"
#include "graphics/stretch/loops.h"
#include "graphics/stretch/stretch_kernels.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>

namespace minateru {

void ReduceSpanPortable(const uint32_t* row, const TAxisPlan& x, std::size_t t, float* out)
{
    const TTaps& taps = x.Pixels[t];
    const uint32_t* p = row + taps.First;
    const int32_t* w = x.Weights.data() + taps.Weights;
    // The overlaps of one target pixel sum to the source width, so 32 bits hold the
    // sums of any row up to 16 million pixels.
    uint32_t b = 0, g = 0, r = 0;
    for (int32_t i = 0; i < taps.Count; ++i) {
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

void ReduceRowPortable(const uint32_t* row, const TAxisPlan& x, float* out)
{
    for (std::size_t t = 0; t < x.Size(); ++t, out += 4)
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

TPairPlan PairPlan(const TAxisPlan& x, int sourceWidth)
{
    TPairPlan plan;
    if (x.LargestWeight > 0x7FFF)  // madd multiplies signed 16-bit words
        return plan;
    const std::size_t n = x.Size();
    for (std::size_t t = 0; t < n; t += 2) {
        TPairGroup group;
        const bool partner = t + 1 < n;
        group.pairs = (std::max(x.Pixels[t].Count, partner ? x.Pixels[t + 1].Count : 0) + 1) / 2;
        group.weights = static_cast<uint32_t>(plan.weights.size());
        for (std::size_t lane = 0; lane < 2; ++lane) {
            // The window stays inside the row: one that would pass its end starts earlier.
            const int32_t start = std::min(t + lane < n ? x.Pixels[t + lane].First : 0, sourceWidth - 2 * group.pairs);
            group.start[lane] = start < 0 ? -1 : start;
        }
        for (int32_t k = 0; k < group.pairs; ++k)
            for (std::size_t lane = 0; lane < 2; ++lane) {
                const int32_t pixel = group.start[lane] + 2 * k;
                const bool real = t + lane < n && group.start[lane] >= 0;
                const uint32_t word = real ? static_cast<uint32_t>(x.WeightAt(t + lane, pixel)) |
                                                 (static_cast<uint32_t>(x.WeightAt(t + lane, pixel + 1)) << 16)
                                           : 0;
                plan.weights.insert(plan.weights.end(), 4, static_cast<int32_t>(word));
            }
        plan.groups.push_back(group);
    }
    return plan;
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
    TAxisPlan columns;
    TAxisPlan rows;
    TPairPlan plan;  // the columns for the SIMD row pass
    TLoops loops;
    int width;
    float inverse;
    bool bgr;
};

TStretchPlan MakePlan(int sw, int sh, int width, int height, QImage::Format format, TLoops loops)
{
    TStretchPlan p{AreaAxis(sw, width), AreaAxis(sh, height), {}, loops, width, 0, false};
    if (loops != TLoops::Portable)
        p.plan = PairPlan(p.columns, sw);
    if (p.plan.groups.empty())
        p.loops = TLoops::Portable;
    p.inverse = static_cast<float>(1.0 / (static_cast<double>(sw) * static_cast<double>(sh)));
    p.bgr = format == QImage::Format_BGR888;
    return p;
}

// Target rows [y0, y1) from the source rows that lines gives; each source row is
// asked for once, in increasing order, and lines.Done(j) says rows below j are used.
template <class Lines>
void StretchBand(const TStretchPlan& p, Lines& lines, QImage& result, int y0, int y1,
                 TSinkBands* sink = nullptr)
{
    const bool avx2 = p.loops == TLoops::AVX2;
    const std::size_t n = static_cast<std::size_t>(p.width) * 4;
    TReducedRows reduced(n);
    std::vector<float> sums(n);
    for (int y = y0; y < y1; ++y) {
        const std::size_t ty = static_cast<std::size_t>(y);
        const TTaps& taps = p.rows.Pixels[ty];
        const int first = taps.First, count = taps.Count;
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
                    else if (p.loops == TLoops::SSE2)
                        ReduceRowSSE2(line, p.columns, p.plan, reduced.data[slot].data());
                    else
                        ReduceRowPortable(line, p.columns, reduced.data[slot].data());
                    lines.Done(j + 1);
                }
                reduced.held[slot] = j;
            }
            const float weight = static_cast<float>(p.rows.Weights[taps.Weights + static_cast<std::size_t>(k)]);
            if (avx2)
                AddWeightedAVX2(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
            else if (p.loops == TLoops::SSE2)
                AddWeightedSSE2(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
            else
                AddWeightedPortable(sums.data(), reduced.data[slot].data(), weight, n, k == 0);
        }
        if (avx2)
            FinishRowAVX2(sums.data(), p.inverse, p.width, p.bgr, result.scanLine(y));
        else
            FinishRowPortable(sums.data(), p.inverse, p.width, p.bgr, result.scanLine(y));
        if (sink)
            sink->Finished(result, y + 1);
    }
}

struct TImageLines {
    const QImage& image;
    const uint32_t* Get(int j) const { return reinterpret_cast<const uint32_t*>(image.constScanLine(j)); }
    void Done(int) const {}
};

struct TStreamLines {
    TForwardRows& rows;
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

// Bands of target rows per thread: a band reduces again the one source row it
// shares with the band before, a small cost for rows that do not wait on each other.
constexpr int StretchBandRows = 32;

}  // namespace

QImage AreaAverageStretch(const QImage& source, int width, int height, QImage::Format format)
{
    QImage result = NewResult(width, height, format);
    if (source.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    const TStretchPlan p = MakePlan(source.width(), source.height(), width, height, format, BestLoops());
    ForEachRowBand(height, StretchBandRows, [&](int y0, int y1) {
        TImageLines lines{source};
        StretchBand(p, lines, result, y0, y1);
    });
    return result;
}

QImage AreaAverageStretchRows(TForwardRows& source, int width, int height, QImage::Format format, TRowSink* sink)
{
    QImage result = NewResult(width, height, format);
    const TStretchPlan p = MakePlan(source.Width(), source.Height(), width, height, format, BestLoops());
    TStreamLines lines{source};
    TSinkBands bands(sink);
    StretchBand(p, lines, result, 0, height, &bands);
    return result;
}

}  // namespace minateru
