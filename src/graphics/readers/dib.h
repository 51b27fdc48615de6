// SPDX-License-Identifier: GPL-2.0-or-later
// The device-independent bitmap a BMP file and an icon hold: its info header, colour
// table and rows, uncompressed or RLE, each length and offset checked against the
// data before use. Shared by the BMP and icon readers alone.
#pragma once

#include "graphics/picture/picture_bytes.h"
#include "platform/core/errors.h"

#include <QImage>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace minateru::dib {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit TChannel(std::uint32_t m = 0) : mask(m)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            // Holes in a mask count towards its width.
            bits = std::bit_width(mask >> shift);
        }
    }
    bool Present() const { return mask != 0; }
    std::uint32_t Get(std::uint32_t pixel) const
    {
        if (!mask)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        const std::uint32_t max = (std::uint32_t(1) << bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

struct THeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // of the picture, positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    std::size_t paletteOffset = 0;         // from the start of the DIB
    std::size_t paletteEntrySize = 4;
};

// Reads the info header at the start of dib; false when it is malformed. An icon's
// header counts the AND mask in its height, and is never top-down.
bool ParseHeader(const TBytes& b, bool icon, THeader& h);

// The colours of a paletted bitmap, none above 8 bits a pixel. Entries the file
// leaves out are black. The palette stops where the pixel bits start, as older
// writers shorten it that way.
std::vector<QRgb> ReadPalette(const TBytes& b, const THeader& h, std::size_t bitsOffset);

inline std::uint64_t RowStride(std::int64_t width, int bitCount)
{
    return (std::uint64_t(width) * bitCount + 31) / 32 * 4;
}

// The rows of an uncompressed DIB, each decoded on its own: ARGB, straight alpha, or
// every pixel opaque.
class TRowDecoder {
public:
    // For rows from bitsOffset of data that is size bytes long; raises EInvalidGraphic
    // when they do not all lie inside it.
    TRowDecoder(const THeader& h, std::vector<QRgb> palette, bool opaque, std::uint64_t size,
                std::uint64_t bitsOffset)
        : h_(h), palette_(std::move(palette)), opaque_(opaque), red_(h.masks[0]), green_(h.masks[1]),
          blue_(h.masks[2]), alpha_(h.masks[3]), stride_(RowStride(h.width, h.bitCount)),
          words_(h.bitCount == 32 && h.masks == std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0})
    {
        if (bitsOffset > size || stride_ * (h_.height - 1) + RowBytes() > size - bitsOffset)
            throw EInvalidGraphic("");
    }

    // The bytes a row takes; the last row's padding may be missing.
    std::size_t RowBytes() const { return std::size_t((std::uint64_t(h_.width) * h_.bitCount + 7) / 8); }
    // Where row y from the top starts, from the first row's start.
    std::uint64_t Offset(std::int64_t y) const { return stride_ * std::uint64_t(h_.topDown ? y : h_.height - 1 - y); }

    // One row from its bytes (RowBytes of them) into dst; gives the fourth channel's
    // bits that the row uses.
    std::uint32_t Decode(const unsigned char* src, QRgb* dst) const
    {
        const int w = int(h_.width);
        std::uint32_t alphaSeen = 0;
        switch (h_.bitCount) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / h_.bitCount;
            const unsigned mask = (1u << h_.bitCount) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - h_.bitCount * (x % perByte + 1);
                dst[x] = palette_[(src[x / perByte] >> shift) & mask];
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 16:
        case 32:
            if (words_) {
                // The usual 32-bit layout is the image's own, less the unused byte.
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = src + 4 * x;
                    dst[x] = 0xFF000000u | std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
                }
                break;
            }
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = src + x * (h_.bitCount / 8);
                const std::uint32_t v = h_.bitCount == 16
                                            ? std::uint32_t(p[0] | p[1] << 8)
                                            : std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                                  std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
                const std::uint32_t a = alpha_.Present() ? alpha_.Get(v) : 255;
                alphaSeen |= alpha_.Present() ? a : 0;
                dst[x] = qRgba(int(red_.Get(v)), int(green_.Get(v)), int(blue_.Get(v)), opaque_ ? 255 : int(a));
            }
            break;
        }
        return alphaSeen;
    }

private:
    THeader h_;
    std::vector<QRgb> palette_;
    bool opaque_;
    TChannel red_, green_, blue_, alpha_;
    std::uint64_t stride_;
    bool words_;  // 32 bits, the usual channel masks, no alpha
};

// Decodes the DIB at the start of b; bitsOffset is where its colour bits start. An
// opaque decode gives Format_RGB32, else Format_ARGB32. No Qt conversion runs on
// the picture: one copy of it is all the memory a decode takes, and no thread pool
// is involved.
QImage DecodeDib(const TBytes& b, const THeader& h, std::size_t bitsOffset, bool opaque, bool& hasAlpha);

// The bytes of the colour table the header declares.
std::size_t PaletteBytes(const THeader& h);

}  // namespace minateru::dib
