// The area average, separable: along each axis a target pixel covers Sw units of a
// source laid out at Dw units a pixel, so every overlap is a whole number and the
// weights of one target pixel sum to Sw. The row pass is exact in float (its sums
// stay below 2^24); the column pass rounds only in the last bits.
#include "graphics/stretch.h"

#include "platform/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The source pixels under one target pixel: the first, how many, and where their
// weights start in the weight table.
struct TSpan {
    int first;
    int count;
    std::size_t weights;
};

void Spans(int sourceSize, int targetSize, std::vector<TSpan>& spans, std::vector<float>& weights)
{
    spans.resize(static_cast<std::size_t>(targetSize));
    weights.clear();
    const int64_t s = sourceSize, d = targetSize;
    for (int64_t t = 0; t < d; ++t) {
        const int64_t start = t * s, end = (t + 1) * s;  // in units of 1/d source pixel
        const int64_t first = start / d, last = (end - 1) / d;
        spans[static_cast<std::size_t>(t)] = {static_cast<int>(first), static_cast<int>(last - first + 1),
                                              weights.size()};
        for (int64_t i = first; i <= last; ++i)
            weights.push_back(static_cast<float>(std::min(end, (i + 1) * d) - std::max(start, i * d)));
    }
}

// One source row reduced along x: four sums a target pixel (blue, green, red,
// unused), each the overlap-weighted sum of its source pixels.
void ReduceRow(const uint32_t* row, const std::vector<TSpan>& spans, const float* weights, float* out)
{
    for (const TSpan& span : spans) {
        const uint32_t* p = row + span.first;
        const float* w = weights + span.weights;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128 sum = _mm_setzero_ps();
        for (int i = 0; i < span.count; ++i) {
            const __m128i v = _mm_unpacklo_epi16(
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p[i])), zero), zero);
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(v), _mm_set1_ps(w[i])));
        }
        _mm_storeu_ps(out, sum);
#else
        float b = 0, g = 0, r = 0;
        for (int i = 0; i < span.count; ++i) {
            b += w[i] * static_cast<float>(p[i] & 0xFF);
            g += w[i] * static_cast<float>((p[i] >> 8) & 0xFF);
            r += w[i] * static_cast<float>((p[i] >> 16) & 0xFF);
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out[3] = 0;
#endif
        out += 4;
    }
}

void AddWeighted(float* sums, const float* row, float weight, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 w = _mm_set1_ps(weight);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(sums + i, _mm_add_ps(_mm_loadu_ps(sums + i), _mm_mul_ps(_mm_loadu_ps(row + i), w)));
#endif
    for (; i < n; ++i)
        sums[i] += row[i] * weight;
}

uint8_t Mean(float sum, float inverse)
{
    const float v = sum * inverse + 0.5f;
    return static_cast<uint8_t>(v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int>(v));
}

}  // namespace

QImage AreaAverageStretch(const QImage& source, int width, int height, QImage::Format format)
{
    QImage result(width, height, format);
    if (result.isNull() || source.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    const int sw = source.width(), sh = source.height();
    std::vector<TSpan> columns, rows;
    std::vector<float> columnWeights, rowWeights;
    Spans(sw, width, columns, columnWeights);
    Spans(sh, height, rows, rowWeights);
    const std::size_t n = static_cast<std::size_t>(width) * 4;
    // Two reduced rows: enlargement reuses both from one target row to the next.
    std::vector<float> reduced[2] = {std::vector<float>(n), std::vector<float>(n)};
    int reducedRow[2] = {-1, -1};
    std::vector<float> sums(n);
    const float inverse = static_cast<float>(1.0 / (static_cast<double>(sw) * static_cast<double>(sh)));
    const bool bgr = format == QImage::Format_BGR888;

    for (int y = 0; y < height; ++y) {
        const TSpan& span = rows[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int k = 0; k < span.count; ++k) {
            const int j = span.first + k;
            int slot = reducedRow[0] == j ? 0 : reducedRow[1] == j ? 1 : -1;
            if (slot < 0) {
                slot = reducedRow[0] < reducedRow[1] ? 0 : 1;  // drop the older row
                ReduceRow(reinterpret_cast<const uint32_t*>(source.constScanLine(j)), columns, columnWeights.data(),
                          reduced[slot].data());
                reducedRow[slot] = j;
            }
            AddWeighted(sums.data(), reduced[slot].data(), rowWeights[span.weights + static_cast<std::size_t>(k)], n);
        }
        uint8_t* out = result.scanLine(y);
        const float* s = sums.data();
        for (int x = 0; x < width; ++x, s += 4) {
            out[0] = Mean(s[0], inverse);
            out[1] = Mean(s[1], inverse);
            out[2] = Mean(s[2], inverse);
            if (bgr) {
                out += 3;
            } else {
                out[3] = 0xFF;
                out += 4;
            }
        }
    }
    return result;
}
