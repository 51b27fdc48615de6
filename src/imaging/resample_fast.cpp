// The fast path. A neighbour's weight is the product of its x and y overlaps with
// the sample box, so the four-term sum of SampleBilinear factors exactly into a
// horizontal and a vertical step; integers make the result the same to the bit.
// A neighbour outside the source gets weight 0, which is what reading black gives.
#include "imaging/resample_fast.h"

#include "imaging/geometry.h"

#include <cmath>
#include <vector>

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
void ResampleRows(const TBitmap& source, TBitmap& target, const std::vector<TTap>& columns,
                  const std::vector<TTap>& rows, const std::function<void(int32_t)>& beforeRow)
{
    const int32_t width = static_cast<int32_t>(columns.size());
    const int32_t height = static_cast<int32_t>(rows.size());
    for (int32_t y = 0; y < height; ++y) {
        beforeRow(y);
        const TTap& r = rows[static_cast<std::size_t>(y)];
        const uint8_t* row0 = source.ScanLine(r.i0);
        const uint8_t* row1 = source.ScanLine(r.i1);
        const uint64_t wy0 = r.w0, wy1 = r.w1;
        uint8_t* out = target.ScanLine(y);
        const TTap* c = columns.data();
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
}

}  // namespace

bool CanResampleFast(const TBitmap& bitmap)
{
    return (bitmap.IsDevice32() || bitmap.PixelFormat() == TPixelFormat::pf24bit) && !bitmap.Image().isNull();
}

void ResampleFast(const TBitmap& source, TBitmap& target, double sx, double sy,
                  const std::function<void(int32_t row)>& beforeRow)
{
    const std::vector<TTap> columns = Taps(target.Width(), sx, source.Width());
    const std::vector<TTap> rows = Taps(target.Height(), sy, source.Height());
    if (source.PixelFormat() == TPixelFormat::pf24bit)
        ResampleRows<3>(source, target, columns, rows, beforeRow);
    else
        ResampleRows<4>(source, target, columns, rows, beforeRow);
}
