// Uncompressed BMP to 0x00RRGGBB pixels. Every size is checked against the file
// before it is used, so a damaged file is refused instead of read past its end.
#include "platform/bmp_min.h"

#include <cstdint>

namespace {

// 2^28 pixels, such as 16384 by 16384, keeps the output within 1 GiB at four bytes a pixel.
constexpr int64_t kMaxPixels = 1LL << 28;

// Reads low byte first on any host. The cast through unsigned char keeps bytes from 0x80 up from
// spreading their sign bit. Nothing is range-checked here: the caller must know that at + 1 lies
// inside d.
uint32_t U16(std::string_view d, std::size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}

uint32_t U32(std::string_view d, std::size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

}  // namespace

bool ReadBmpMinimal(std::string_view d, TWallpaperImage& picture)
{
    // 54 bytes are the file header's 14 and the smallest picture header's 40, so the fixed fields
    // read below are all in range.
    if (d.size() < 54 || d.substr(0, 2) != "BM")
        return false;
    const uint32_t offset = U32(d, 10);
    const uint32_t headerSize = U32(d, 14);
    const auto width = static_cast<int32_t>(U32(d, 18));
    const auto rawHeight = static_cast<int32_t>(U32(d, 22));
    const uint32_t bits = U16(d, 28);
    const uint32_t compression = U32(d, 30);
    uint32_t colours = U32(d, 46);
    // The sum is done in 64 bits, as a header size near 2^32 would wrap to a small one in 32.
    if (headerSize < 40 || 14ULL + headerSize > d.size() || U16(d, 26) != 1 || compression != 0)
        return false;
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (static_cast<int64_t>(width) * height > kMaxPixels)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;

    std::size_t tableAt = 14 + headerSize;
    if (bits <= 8) {
        // Zero stands for a full table, 16 entries at 4 bits. A larger count is cut to that, as no
        // index can reach further.
        if (colours == 0 || colours > (1u << bits))
            colours = 1u << bits;
        if (tableAt + 4ULL * colours > d.size())
            return false;
    }
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, giving 3 units or 12
    // bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot go below zero.
    if (offset > d.size() || stride * height > d.size() - offset)
        return false;

    TWallpaperImage out;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom up unless the height was negative: with height 3, y = 0 then
        // reads stored row 2.
        const std::size_t row = offset + static_cast<std::size_t>(stride) * (topDown ? y : height - 1 - y);
        uint32_t* dst = &out.Pixels[static_cast<std::size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            switch (bits) {
            case 32:
            case 24: {
                const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
                // The bytes are blue, green, red; a fourth one at 32 bits is dropped.
                pixel = U16(d, at) | static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16;
                break;
            }
            case 16: {
                const uint32_t v = U16(d, row + 2 * static_cast<std::size_t>(x));
                // Five bits to eight, repeating the top bits so white stays white.
                auto expand = [](uint32_t c) { return c << 3 | c >> 2; };
                pixel = expand(v >> 10 & 31) << 16 | expand(v >> 5 & 31) << 8 | expand(v & 31);
                break;
            }
            default: {
                const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
                const auto byte = static_cast<unsigned char>(d[row + bitPos / 8]);
                // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is in byte 1,
                // shifted right by 8 - 1 - 2 = 5.
                const uint32_t index = (byte >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                // An index past a short colour table gives black instead of reading pixel data as
                // a colour.
                pixel = index < colours ? U32(d, tableAt + 4 * index) & 0xFFFFFF : 0;
                break;
            }
            }
            dst[x] = pixel;
        }
    }
    picture = std::move(out);
    return true;
}
