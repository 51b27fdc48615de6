// SPDX-License-Identifier: GPL-2.0-or-later
// The DIB: the header's forms from the 12-byte core header to V5, the colour table,
// and the RLE streams.
#include "graphics/readers/dib.h"

#include "graphics/picture/picture_limits.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <string>

namespace minateru::dib {

namespace {

// Turns a DIB into a QImage in stages: the header is parsed into a THeader, the colour table is
// read from where that header places it, and the pixels are decoded by rows or as an RLE stream.
// ParseHeader must have returned true before the other functions get its THeader, as they rely on
// its checked bit count and compression. Offsets count from the start of the DIB, not of a file.
// ParseHeader refuses by returning false; the later stages raise EInvalidGraphic.
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kLargestHeaderSize = 256;  // V5 is 124; room for writers' extensions

// The colour bits of an uncompressed DIB into image; whether any pixel uses the
// fourth channel of a bit field is returned in hasAlpha.
void DecodeRows(const TBytes& b, const THeader& h, std::size_t bitsOffset, std::vector<QRgb> palette, bool opaque,
                QImage& image, bool& hasAlpha)
{
    const TRowDecoder rows(h, std::move(palette), opaque, b.Size(), bitsOffset);
    // The rows' results are ORed together, so a nonzero result from a single row is enough to set
    // hasAlpha.
    std::uint32_t alphaSeen = 0;
    for (std::int64_t y = 0; y < h.height; ++y)
        alphaSeen |= rows.Decode(b.At(bitsOffset + std::size_t(rows.Offset(y))),
                                 reinterpret_cast<QRgb*>(image.scanLine(int(y))));
    hasAlpha = alphaSeen != 0;
}

// RLE8 and RLE4: runs and absolute runs of palette indices, with end-of-line, delta
// and end-of-bitmap escapes. Pixels the stream skips stay black; pixels past the
// right edge are dropped. A stream that ends before its last row is damaged.
// Each run is written as a span of its row, and each row is made black once just
// before the stream first reaches it, so the work follows the pixels, not the codes.
void DecodeRle(const TBytes& b, const THeader& h, std::size_t bitsOffset,
               const std::vector<QRgb>& palette, QImage& image)
{
    const bool rle4 = h.compression == kRle4;
    const std::int64_t width = h.width;
    const std::int64_t height = h.height;
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const QRgb black = qRgb(0, 0, 0);
    std::int64_t blackRows = 0;  // rows [0, blackRows) are cleared
    QRgb* row = nullptr;
    auto enterRow = [&](std::int64_t y) {
        // Rows jumped over by a delta are cleared too: going from row 2 to row 5 clears 3, 4 and
        // 5. Entering the same row again clears nothing, so pixels already written stay.
        for (; blackRows <= y && blackRows < height; ++blackRows) {
            const std::int64_t line = h.topDown ? blackRows : height - 1 - blackRows;
            std::fill_n(reinterpret_cast<QRgb*>(bits + bytesPerLine * line), width, black);
        }
        const std::int64_t line = h.topDown ? y : height - 1 - y;
        row = reinterpret_cast<QRgb*>(bits + bytesPerLine * line);
    };
    // How many of count pixels from x fall inside the row.
    auto visible = [&](std::int64_t x, std::int64_t count) {
        // With width 100, a run of 5 from x = 98 shows 2 pixels. x can already be past the edge,
        // and the first case keeps the count from going negative.
        return x >= width ? std::int64_t(0) : std::min(count, width - x);
    };

    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t pos = bitsOffset;
    enterRow(0);
    while (y < height) {
        if (!b.Has(pos, 2))
            throw EInvalidGraphic("");
        const unsigned count = b.U8(pos);
        const unsigned value = b.U8(pos + 1);
        pos += 2;
        if (count > 0) {
            const std::int64_t n = visible(x, count);
            if (rle4) {
                // The two nibbles alternate, high one first: count 5 with value 0x12 gives indices
                // 1, 2, 1, 2, 1. A nibble always fits the palette, because ParseHeader ties RLE4
                // to 4 bits and ReadPalette then makes 16 entries.
                const QRgb first = palette[value >> 4];
                const QRgb second = palette[value & 0x0F];
                for (std::int64_t i = 0; i < n; ++i)
                    row[x + i] = i % 2 == 0 ? first : second;
            } else {
                std::fill_n(row + x, n, palette[value]);
            }
            // x moves by the full count, not the visible part, so that a following delta starts
            // from the stream's own position.
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
            // An end-of-line after the last row makes y equal height, which ends the loop without
            // needing an end-of-bitmap code.
            if (y < height)
                enterRow(y);
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!b.Has(pos, 2))
                throw EInvalidGraphic("");
            // The two bytes move right and down from the current position; x is not reset. A move
            // down past the last row ends the loop.
            x += b.U8(pos);
            y += b.U8(pos + 1);
            pos += 2;
            if (y < height)
                enterRow(y);
        } else {
            // An RLE4 run packs two pixels a byte, rounded up: 5 pixels take 3 bytes, and the
            // padding below then moves pos by 4.
            const std::size_t bytes = rle4 ? (value + 1) / 2 : value;
            if (!b.Has(pos, bytes))
                throw EInvalidGraphic("");
            const unsigned char* src = b.At(pos);
            const std::int64_t n = visible(x, value);
            if (rle4) {
                for (std::int64_t i = 0; i < n; ++i)
                    row[x + i] = palette[i % 2 == 0 ? src[i / 2] >> 4 : src[i / 2] & 0x0F];
            } else {
                for (std::int64_t i = 0; i < n; ++i)
                    row[x + i] = palette[src[i]];
            }
            x += value;
            pos += bytes + (bytes & 1);  // absolute runs are padded to 16 bits
        }
    }
    // Clears the rows that an early end-of-bitmap or a long delta left unreached; a new QImage's
    // pixels are uninitialised.
    enterRow(height - 1);
}

}  // namespace

bool ParseHeader(const TBytes& b, bool icon, THeader& h)
{
    if (!b.Has(0, 4))
        return false;
    const std::uint32_t size = b.U32(0);
    if (size == kCoreHeaderSize) {
        if (!b.Has(0, kCoreHeaderSize))
            return false;
        h.width = b.U16(4);
        h.height = b.U16(6);
        h.bitCount = b.U16(10);
        h.paletteEntrySize = 3;
        h.paletteOffset = kCoreHeaderSize;
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
            return false;
    } else if (size >= kInfoHeaderSize && size <= kLargestHeaderSize) {
        if (!b.Has(0, size))
            return false;
        h.width = b.I32(4);
        h.height = b.I32(8);
        h.bitCount = b.U16(14);
        h.compression = b.U32(16);
        h.colorsUsed = b.U32(32);
        h.paletteOffset = size;
        if (h.height < 0) {
            h.topDown = true;
            h.height = -h.height;
        }
        const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
        if (fields) {
            // From 52 bytes on, the header itself contains the three colour masks, and from 56 the
            // alpha mask as well; a shorter one of those has alpha mask 0.
            if (size >= 52) {
                h.masks = {b.U32(40), b.U32(44), b.U32(48), size >= 56 ? b.U32(52) : 0u};
            } else {
                // The 40-byte header keeps its masks right after it.
                const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
                if (!b.Has(size, 4 * count))
                    return false;
                for (std::size_t i = 0; i < count; ++i)
                    h.masks[i] = b.U32(size + 4 * i);
                // The colour table starts after the separate masks: at 40 + 4 * 3 = 52 with three
                // of them.
                h.paletteOffset = size + 4 * count;
            }
        }
        // Each compression is accepted only with the depths it can have. The decoders depend on
        // this pairing, since palette indices are not checked against the palette's size.
        switch (h.compression) {
        case kRgb:
            if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
                h.bitCount != 24 && h.bitCount != 32)
                return false;
            break;
        case kRle8:
            if (h.bitCount != 8)
                return false;
            break;
        case kRle4:
            if (h.bitCount != 4)
                return false;
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (h.bitCount != 16 && h.bitCount != 32)
                return false;
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    if (icon) {
        if (h.topDown)
            return false;
        // An icon's header height covers the colour rows and the mask rows together, so 64 means a
        // picture 32 high. A height of 1 becomes 0 and is refused by the last check.
        h.height /= 2;
    }
    // Without bit fields the file gives no masks, so the standard ones are set: 5 bits a channel
    // here, 8 below. The zero fourth mask means no alpha channel.
    if (h.compression == kRgb && h.bitCount == 16)
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (h.compression == kRgb && h.bitCount == 32)
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    // Only the lower bound is checked here; the upper limit is left to PictureSizeAllowed, which
    // callers must apply before allocating.
    return h.width >= 1 && h.height >= 1;
}

std::vector<QRgb> ReadPalette(const TBytes& b, const THeader& h, std::size_t bitsOffset)
{
    if (h.bitCount > 8)
        return {};
    // The table has its full size whatever colorsUsed says, so that any index a pixel can hold is
    // valid; entries the file does not give stay black.
    std::vector<QRgb> palette(std::size_t(1) << h.bitCount, qRgb(0, 0, 0));
    std::size_t count = palette.size();
    if (h.colorsUsed != 0 && h.colorsUsed < count)
        count = h.colorsUsed;
    // The table may not run into the colour bits: with bits at 100, the table at 40 and 4-byte
    // entries, at most 15 are read. The condition keeps the unsigned subtraction from wrapping.
    if (bitsOffset >= h.paletteOffset)
        count = std::min(count, (bitsOffset - h.paletteOffset) / h.paletteEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteOffset + i * h.paletteEntrySize;
        // Three bytes are enough even for 4-byte entries, as the fourth is not used. They are
        // stored blue, green, red.
        if (!b.Has(at, 3))
            throw EInvalidGraphic("");
        palette[i] = qRgb(b.U8(at + 2), b.U8(at + 1), b.U8(at));
    }
    return palette;
}

QImage DecodeDib(const TBytes& b, const THeader& h, std::size_t bitsOffset, bool opaque, bool& hasAlpha)
{
    // Checked before the image is allocated, and it also makes the casts to int below lossless.
    if (!PictureSizeAllowed(h.width, h.height))
        throw EInvalidGraphic("");
    std::vector<QRgb> palette = ReadPalette(b, h, bitsOffset);
    QImage image(int(h.width), int(h.height), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    hasAlpha = false;
    if (h.compression == kRle4 || h.compression == kRle8)
        DecodeRle(b, h, bitsOffset, palette, image);
    else
        DecodeRows(b, h, bitsOffset, std::move(palette), opaque, image, hasAlpha);
    return image;
}

std::size_t PaletteBytes(const THeader& h)
{
    if (h.bitCount > 8)
        return 0;
    // Counts entries as ReadPalette does, but without its cut at the colour bits, whose place may
    // still be unknown: 16 colours used at 4 bytes each give 64.
    std::size_t count = std::size_t(1) << h.bitCount;
    if (h.colorsUsed != 0 && h.colorsUsed < count)
        count = h.colorsUsed;
    return count * h.paletteEntrySize;
}

}  // namespace minateru::dib
