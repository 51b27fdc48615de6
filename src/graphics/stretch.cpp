// The area average, separable and in exact integers: along each axis a target pixel
// covers Sw units of a source laid out at Dw units a pixel, so every overlap is a
// whole number and the weights of one target pixel sum to Sw.
#include "graphics/stretch.h"

#include "platform/errors.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The source pixels under one target pixel: first and last index, the overlaps of
// those two (the last only when it differs from the first), and the full weight
// of every pixel between them.
struct TSpan {
    int first;
    int last;
    uint32_t firstWeight;
    uint32_t lastWeight;
};

std::vector<TSpan> Spans(int sourceSize, int targetSize)
{
    std::vector<TSpan> spans(static_cast<std::size_t>(targetSize));
    const int64_t s = sourceSize, d = targetSize;
    for (int64_t t = 0; t < d; ++t) {
        const int64_t start = t * s, end = (t + 1) * s;  // in units of 1/d source pixel
        const int64_t first = start / d, last = (end - 1) / d;
        TSpan& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(first);
        span.last = static_cast<int>(last);
        if (first == last) {
            span.firstWeight = static_cast<uint32_t>(end - start);
            span.lastWeight = 0;
        } else {
            span.firstWeight = static_cast<uint32_t>((first + 1) * d - start);
            span.lastWeight = static_cast<uint32_t>(end - last * d);
        }
    }
    return spans;
}

// One source row reduced along x: three sums a target pixel (blue, green, red),
// each the overlap-weighted sum of its source pixels.
void ReduceRow(const uint32_t* row, const std::vector<TSpan>& spans, uint32_t fullWeight, uint32_t* out)
{
    for (const TSpan& span : spans) {
        const uint32_t p = row[span.first];
        uint32_t b = (p & 0xFF) * span.firstWeight;
        uint32_t g = ((p >> 8) & 0xFF) * span.firstWeight;
        uint32_t r = ((p >> 16) & 0xFF) * span.firstWeight;
        if (span.last != span.first) {
            uint32_t mb = 0, mg = 0, mr = 0;
            for (int i = span.first + 1; i < span.last; ++i) {
                const uint32_t q = row[i];
                mb += q & 0xFF;
                mg += (q >> 8) & 0xFF;
                mr += (q >> 16) & 0xFF;
            }
            const uint32_t q = row[span.last];
            b += mb * fullWeight + (q & 0xFF) * span.lastWeight;
            g += mg * fullWeight + ((q >> 8) & 0xFF) * span.lastWeight;
            r += mr * fullWeight + ((q >> 16) & 0xFF) * span.lastWeight;
        }
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out += 3;
    }
}

}  // namespace

QImage AreaAverageStretch(const QImage& source, int width, int height, QImage::Format format)
{
    QImage result(width, height, format);
    if (result.isNull() || source.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    const int sw = source.width(), sh = source.height();
    const std::vector<TSpan> columns = Spans(sw, width);
    const std::vector<TSpan> rows = Spans(sh, height);
    const std::size_t n = static_cast<std::size_t>(width) * 3;
    std::vector<uint32_t> reduced(n);
    std::vector<uint64_t> sums(n);
    int reducedRow = -1;
    // Each channel sum is at most 255 × sw × sh; the mean is rounded by adding half
    // the total weight before the division, done as a multiplication.
    const uint64_t total = static_cast<uint64_t>(sw) * static_cast<uint64_t>(sh);
    const double inverse = 1.0 / static_cast<double>(total);
    const double half = static_cast<double>(total / 2);
    const bool bgr = format == QImage::Format_BGR888;

    auto accumulate = [&](int sourceRow, uint64_t weight) {
        if (sourceRow != reducedRow) {
            ReduceRow(reinterpret_cast<const uint32_t*>(source.constScanLine(sourceRow)), columns,
                      static_cast<uint32_t>(width), reduced.data());
            reducedRow = sourceRow;
        }
        for (std::size_t i = 0; i < n; ++i)
            sums[i] += weight * reduced[i];
    };

    for (int y = 0; y < height; ++y) {
        const TSpan& span = rows[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0);
        accumulate(span.first, span.firstWeight);
        for (int j = span.first + 1; j < span.last; ++j)
            accumulate(j, static_cast<uint64_t>(height));
        if (span.last != span.first)
            accumulate(span.last, span.lastWeight);
        uint8_t* out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            uint8_t c[3];
            for (int k = 0; k < 3; ++k) {
                const double mean = (static_cast<double>(sums[3 * x + k]) + half) * inverse;
                c[k] = static_cast<uint8_t>(static_cast<uint32_t>(mean));
            }
            if (bgr) {
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                out += 3;
            } else {
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                out[3] = 0xFF;
                out += 4;
            }
        }
    }
    return result;
}
