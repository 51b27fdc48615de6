// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader: headers, palette and bit fields, then uncompressed or RLE pixel
// rows, each length and offset checked against the data before use.
#include "graphics/readers/bmp_reader.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_file.h"
#include "graphics/picture/picture_limits.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

namespace minateru {

namespace {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kLargestHeaderSize = 256;  // V5 is 124; room for writers' extensions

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

// Reads the info header at the start of dib; false when it is malformed.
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
            if (size >= 52) {
                h.masks = {b.U32(40), b.U32(44), b.U32(48), size >= 56 ? b.U32(52) : 0u};
            } else {
                // The 40-byte header keeps its masks right after it.
                const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
                if (!b.Has(size, 4 * count))
                    return false;
                for (std::size_t i = 0; i < count; ++i)
                    h.masks[i] = b.U32(size + 4 * i);
                h.paletteOffset = size + 4 * count;
            }
        }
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
        h.height /= 2;
    }
    if (h.compression == kRgb && h.bitCount == 16)
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (h.compression == kRgb && h.bitCount == 32)
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    return h.width >= 1 && h.height >= 1;
}

// The colours of a paletted bitmap, none above 8 bits a pixel. Entries the file
// leaves out are black. The palette stops where the pixel bits start, as older
// writers shorten it that way.
std::vector<QRgb> ReadPalette(const TBytes& b, const THeader& h, std::size_t bitsOffset)
{
    if (h.bitCount > 8)
        return {};
    std::vector<QRgb> palette(std::size_t(1) << h.bitCount, qRgb(0, 0, 0));
    std::size_t count = palette.size();
    if (h.colorsUsed != 0 && h.colorsUsed < count)
        count = h.colorsUsed;
    if (bitsOffset >= h.paletteOffset)
        count = std::min(count, (bitsOffset - h.paletteOffset) / h.paletteEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteOffset + i * h.paletteEntrySize;
        if (!b.Has(at, 3))
            throw EInvalidGraphic("");
        palette[i] = qRgb(b.U8(at + 2), b.U8(at + 1), b.U8(at));
    }
    return palette;
}

std::uint64_t RowStride(std::int64_t width, int bitCount)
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

// The colour bits of an uncompressed DIB into image; whether any pixel uses the
// fourth channel of a bit field is returned in hasAlpha.
void DecodeRows(const TBytes& b, const THeader& h, std::size_t bitsOffset, std::vector<QRgb> palette, bool opaque,
                QImage& image, bool& hasAlpha)
{
    const TRowDecoder rows(h, std::move(palette), opaque, b.Size(), bitsOffset);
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
        for (; blackRows <= y && blackRows < height; ++blackRows) {
            const std::int64_t line = h.topDown ? blackRows : height - 1 - blackRows;
            std::fill_n(reinterpret_cast<QRgb*>(bits + bytesPerLine * line), width, black);
        }
        const std::int64_t line = h.topDown ? y : height - 1 - y;
        row = reinterpret_cast<QRgb*>(bits + bytesPerLine * line);
    };
    // How many of count pixels from x fall inside the row.
    auto visible = [&](std::int64_t x, std::int64_t count) {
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
                const QRgb first = palette[value >> 4];
                const QRgb second = palette[value & 0x0F];
                for (std::int64_t i = 0; i < n; ++i)
                    row[x + i] = i % 2 == 0 ? first : second;
            } else {
                std::fill_n(row + x, n, palette[value]);
            }
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
            if (y < height)
                enterRow(y);
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!b.Has(pos, 2))
                throw EInvalidGraphic("");
            x += b.U8(pos);
            y += b.U8(pos + 1);
            pos += 2;
            if (y < height)
                enterRow(y);
        } else {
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
    enterRow(height - 1);
}

// Decodes the DIB at the start of b; bitsOffset is where its colour bits start. An
// opaque decode gives Format_RGB32, else Format_ARGB32. No Qt conversion runs on
// the picture: one copy of it is all the memory a decode takes, and no thread pool
// is involved.
QImage DecodeDib(const TBytes& b, const THeader& h, std::size_t bitsOffset, bool opaque, bool& hasAlpha)
{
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
    std::size_t count = std::size_t(1) << h.bitCount;
    if (h.colorsUsed != 0 && h.colorsUsed < count)
        count = h.colorsUsed;
    return count * h.paletteEntrySize;
}

// A .bmp file's header, from its first bytes, and where its colour bits start in a
// file of fileSize bytes; raises EInvalidGraphic for a malformed file.
THeader ParseFile(std::string_view head, std::uint64_t fileSize, std::size_t& bitsOffset)
{
    const TBytes file(head);
    if (!file.Has(0, kFileHeaderSize) || file.U8(0) != 'B' || file.U8(1) != 'M')
        throw EInvalidGraphic("");
    THeader h;
    if (!ParseHeader(TBytes(head.substr(kFileHeaderSize)), false, h))
        throw EInvalidGraphic("");
    const std::uint32_t offBits = file.U32(10);
    // An offset of 0 is taken to mean "right after the palette", as some writers leave it.
    bitsOffset = offBits == 0 ? kFileHeaderSize + h.paletteOffset + PaletteBytes(h) : std::size_t(offBits);
    if (offBits != 0 && (offBits < kFileHeaderSize + h.paletteOffset || offBits >= fileSize))
        throw EInvalidGraphic("");
    return h;
}

}  // namespace

QImage ReadBmp(std::string_view data)
{
    try {
        std::size_t bitsOffset = 0;
        const THeader h = ParseFile(data, data.size(), bitsOffset);
        bool hasAlpha = false;
        return DecodeDib(TBytes(data.substr(kFileHeaderSize)), h, bitsOffset - kFileHeaderSize, true, hasAlpha);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    }
}

namespace {

// Rows are read in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// Byte ranges of a file met in increasing order, read a large piece at a time.
class TForwardReader {
public:
    explicit TForwardReader(const TPictureFile& file) : file_(file) {}
    const unsigned char* At(uint64_t offset, std::size_t size)
    {
        if (offset < start_ || offset - start_ + size > piece_.size()) {
            if (buffer_.size() < size)
                buffer_.resize(std::max(size, kPieceBytes));
            if (!file_.Piece(offset, buffer_.data(), buffer_.size(), piece_) || piece_.size() < size)
                TPictureFile::RaiseReadError();
            start_ = offset;
        }
        return reinterpret_cast<const unsigned char*>(piece_.data()) + (offset - start_);
    }

private:
    const TPictureFile& file_;
    std::vector<char> buffer_;
    uint64_t start_ = 0;
    std::string_view piece_;
};

// How to find and decode each row of an uncompressed file.
struct TFileRows {
    TRowDecoder Decoder;
    std::uint64_t BitsOffset;

    std::uint64_t Offset(int y) const { return BitsOffset + Decoder.Offset(y); }
};

// Those of the file whose first bytes are head, and its size. Null for an RLE file,
// or one whose first row lies beyond head (its colour table may not all be there);
// raises EInvalidGraphic as ReadBmp does.
std::unique_ptr<TFileRows> FileRows(std::string_view head, std::uint64_t fileSize, int& width, int& height)
{
    try {
        std::size_t bitsOffset = 0;
        const THeader h = ParseFile(head, fileSize, bitsOffset);
        width = int(h.width);
        height = int(h.height);
        if (h.compression == kRle4 || h.compression == kRle8)
            return nullptr;
        if (!PictureSizeAllowed(h.width, h.height))
            throw EInvalidGraphic("");
        if (bitsOffset > head.size() && head.size() < fileSize)
            return nullptr;
        TRowDecoder decoder(h, ReadPalette(TBytes(head.substr(kFileHeaderSize)), h, bitsOffset - kFileHeaderSize),
                            true, fileSize, bitsOffset);
        return std::make_unique<TFileRows>(TFileRows{std::move(decoder), bitsOffset});
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    }
}

// The bytes the headers are read from: all of them when they are in memory.
std::string_view HeadOf(const TPictureFile& file, std::string& storage)
{
    if (file.InMemory())
        return file.Whole(storage);
    storage = file.Head();
    return storage;
}

}  // namespace

QImage ReadBmp(const TPictureFile& file)
{
    int width = 0, height = 0;
    const std::unique_ptr<TFileRows> rows = FileRows(file.Head(), file.Size(), width, height);
    if (file.Size() > kMaxPictureFileBytes)
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    if (!rows) {
        std::string storage;
        return ReadBmp(file.Whole(storage));
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    // In the file's order, bottom-up rows from the last.
    const bool bottomUp = height > 1 && rows->Offset(0) > rows->Offset(1);
    const std::size_t rowBytes = rows->Decoder.RowBytes();
    TForwardReader reader(file);
    for (int i = 0; i < height; ++i) {
        const int y = bottomUp ? height - 1 - i : i;
        rows->Decoder.Decode(reader.At(rows->Offset(y), rowBytes), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

struct TBmpRows::TState : TFileRows {};

TBmpRows::TBmpRows(TPictureFile file) : file_(std::move(file))
{
    std::string head;
    if (std::unique_ptr<TFileRows> rows = FileRows(HeadOf(file_, head), file_.Size(), width_, height_))
        state_ = std::make_unique<TState>(TState{std::move(*rows)});
}

TBmpRows::~TBmpRows() = default;

const TPixel* TBmpRows::Row(int y, TPixel* scratch) const
{
    const TFileRows& rows = *state_;
    const std::size_t size = rows.Decoder.RowBytes();
    // Each thread reads into a row of its own, kept for its next row.
    thread_local std::vector<char> buffer;
    if (!file_.InMemory() && buffer.size() < size)
        buffer.resize(size);
    std::string_view bytes;
    if (!file_.Piece(rows.Offset(y), buffer.data(), size, bytes) || bytes.size() < size) {
        failed_ = true;
        std::fill(scratch, scratch + width_, kOpaque);
        return scratch;
    }
    rows.Decoder.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), reinterpret_cast<QRgb*>(scratch));
    return scratch;
}

std::unique_ptr<TRandomRows> ReadBmpRows(const TPictureFile& file)
{
    auto rows = std::make_unique<TBmpRows>(file);
    if (rows->ReadsRows())
        return rows;
    // An RLE file: its rows held whole, as the whole decode gives them.
    class TWholeRows : public TMemoryRows {
    public:
        explicit TWholeRows(QImage image) : TMemoryRows(image), image_(std::move(image)) {}

    private:
        QImage image_;
    };
    return std::make_unique<TWholeRows>(ReadBmp(file));
}

bool ReadIconDibInfo(std::string_view dib, TDibInfo& info)
{
    THeader h;
    if (!ParseHeader(TBytes(dib), true, h) || !PictureSizeAllowed(h.width, h.height))
        return false;
    info = {int(h.width), int(h.height), h.bitCount};
    return true;
}

namespace {
// In place and by our own loop: a copy would double the peak memory of a large
// picture, and Qt's conversion may hand the rows to a thread pool.
QImage Premultiplied(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                row[x] = qPremultiply(row[x]);
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}
}  // namespace

QImage ReadIconDib(std::string_view data)
{
    const TBytes b(data);
    try {
        THeader h;
        if (!ParseHeader(b, true, h))
            throw EInvalidGraphic("");
        const std::size_t bitsOffset = h.paletteOffset + PaletteBytes(h);
        bool hasAlpha = false;
        QImage image = DecodeDib(b, h, bitsOffset, false, hasAlpha);
        if (h.bitCount == 32 && hasAlpha)
            return Premultiplied(std::move(image));
        if (h.bitCount == 32 && h.compression == kRgb) {
            // Icons keep alpha in the fourth byte of a plain 32-bit image; when every
            // such byte is 0 the image is from before alpha, and the AND mask rules.
            const std::uint64_t stride = RowStride(h.width, 32);
            bool any = false;
            for (std::int64_t y = 0; y < h.height && !any; ++y)
                for (std::int64_t x = 0; x < h.width && !any; ++x)
                    any = b.U8(bitsOffset + std::size_t(stride * y) + 4 * std::size_t(x) + 3) != 0;
            if (any) {
                for (std::int64_t y = 0; y < h.height; ++y) {
                    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(h.height - 1 - y)));
                    for (std::int64_t x = 0; x < h.width; ++x) {
                        const int a = b.U8(bitsOffset + std::size_t(stride * y) + 4 * std::size_t(x) + 3);
                        dst[x] = qRgba(qRed(dst[x]), qGreen(dst[x]), qBlue(dst[x]), a);
                    }
                }
                return Premultiplied(std::move(image));
            }
        }
        // The AND mask: a set bit is a transparent pixel.
        const std::size_t maskOffset = bitsOffset + std::size_t(RowStride(h.width, h.bitCount) * h.height);
        const std::uint64_t maskStride = RowStride(h.width, 1);
        const std::uint64_t maskNeed = maskStride * (h.height - 1) + (std::uint64_t(h.width) + 7) / 8;
        if (h.compression == kRgb && b.Has(maskOffset, maskNeed)) {
            for (std::int64_t y = 0; y < h.height; ++y) {
                const unsigned char* src = b.At(maskOffset + std::size_t(maskStride * y));
                auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(h.height - 1 - y)));
                for (std::int64_t x = 0; x < h.width; ++x)
                    if (src[x / 8] & (0x80 >> (x % 8)))
                        dst[x] = qRgba(0, 0, 0, 0);
            }
        }
        return Premultiplied(std::move(image));
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(std::string(Msg::InvalidIcon));
    }
}

}  // namespace minateru
