// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP writer: the headers from the layout, then the rows from the bottom up,
// encoded a block of rows at a time so that the file is never held whole.
#include "composition/bmp_writer.h"

#include "platform/core/errors.h"
#include "platform/files/safe_save.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace minateru {

namespace {

// Stores the low 16 bits of v low byte first, whatever the host's byte order; higher bits are
// dropped.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds everything that precedes the pixels: a 14-byte file header, the 40-byte info header and,
// at 8 bits or fewer, the colour table. offBits is at least 54, so the fixed offsets below always
// lie inside the buffer.
std::vector<uint8_t> Headers(const QList<QRgb>& table, const TBMPLayout& l)
{
    std::vector<uint8_t> h(l.offBits, 0);
    h[0] = 'B';
    h[1] = 'M';
    Put32(&h[2], l.fileSize);
    Put32(&h[10], l.offBits);
    Put32(&h[14], 40);
    Put32(&h[18], static_cast<uint32_t>(l.width));
    // A positive height declares the rows bottom-up, which is the order EmitBMP writes and
    // TBMPRowStream::Row arranges.
    Put32(&h[22], static_cast<uint32_t>(l.height));
    Put16(&h[26], 1);
    Put16(&h[28], static_cast<uint32_t>(l.bitsPerPixel));
    Put32(&h[34], l.sizeImage);
    // Compression, resolution and the colour counts stay 0: BI_RGB, a full table.
    for (uint32_t i = 0; i < l.colourCount; ++i) {
        // The header promises a full table, so missing entries are written as black: a 4-bit image
        // with 10 colours gets 6 black ones. The fourth byte of an entry stays 0.
        const QRgb c = i < static_cast<uint32_t>(table.size()) ? table[static_cast<int>(i)] : 0;
        uint8_t* e = &h[54 + 4 * i];
        e[0] = static_cast<uint8_t>(qBlue(c));
        e[1] = static_cast<uint8_t>(qGreen(c));
        e[2] = static_cast<uint8_t>(qRed(c));
    }
    return h;
}

// A row of pixels in the bitmap's storage into out, stride bytes with the padding zeroed.
void EncodeRow(const uint8_t* row, const TBMPLayout& l, uint8_t* out)
{
    // Clearing first zeroes the padding, and the 4-bit and 1-bit cases depend on it, since they OR
    // pixels into bytes that may still hold a row of the previous block.
    std::memset(out, 0, l.stride);
    const int w = l.width;
    switch (l.bitsPerPixel) {
    case 32:
        // The fourth byte is 0: one mask a pixel, which the compiler widens.
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            v = qToLittleEndian(qFromLittleEndian(v) & 0x00FFFFFFu);
            std::memcpy(out + 4 * x, &v, 4);
        }
        break;
    case 24:
        // The storage is copied unchanged, so it must already be blue, green, red; only width × 3
        // bytes are taken and the rest of the stride stays zero.
        std::memcpy(out, row, static_cast<std::size_t>(w) * 3);
        break;
    case 16:
        for (int x = 0; x < w; ++x) {
            // Five bits a colour use 15 bits; the unused top bit is cleared.
            const uint32_t v = (row[2 * x] | (row[2 * x + 1] << 8)) & 0x7FFFu;
            Put16(out + 2 * x, v);
        }
        break;
    case 8:
        std::memcpy(out, row, static_cast<std::size_t>(w));
        break;
    case 4:
        // The row holds one byte a pixel, and the even pixel takes the high half: indices 3 and 10
        // become 0x3A.
        for (int x = 0; x < w; ++x)
            out[x / 2] |= static_cast<uint8_t>((row[x] & 0x0F) << (x % 2 ? 0 : 4));
        break;
    default:
        // Also one byte a pixel here, with the leftmost in the highest bit: pixel 10 sets 0x20 in
        // byte 1.
        for (int x = 0; x < w; ++x)
            if (row[x] & 1)
                out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
    }
}

// Calls write with consecutive blocks of the file.
template <typename Write>
void EmitBMP(const TBitmap& bitmap, const TBMPLayout& l, Write&& write)
{
    const std::vector<uint8_t> headers = Headers(bitmap.Image().colorTable(), l);
    write(headers.data(), headers.size());
    // About 1 MiB a block: a stride of 5760 gives 182 rows. A row longer than that still gets a
    // block of its own. The stride must not be 0, which BMPLayoutOf ensures by refusing empty
    // bitmaps.
    const int rowsPerBlock = std::max<int>(1, static_cast<int>((1u << 20) / l.stride));
    std::vector<uint8_t> block(static_cast<std::size_t>(rowsPerBlock) * l.stride);
    int y = l.height - 1;
    while (y >= 0) {
        int n = 0;
        for (; n < rowsPerBlock && y >= 0; ++n, --y)
            EncodeRow(bitmap.ScanLine(y), l, block.data() + static_cast<std::size_t>(n) * l.stride);
        // The last block may be partly filled, so its size comes from the rows encoded, not from
        // the buffer.
        write(block.data(), static_cast<std::size_t>(n) * l.stride);
    }
}

}  // namespace

namespace {

// The layout of width × height at bits a pixel; false when the file could not hold it.
bool LayoutFor(int32_t width, int32_t height, int bits, TBMPLayout& l)
{
    l.width = width;
    l.height = height;
    l.bitsPerPixel = bits;
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
    // bytes, one of them padding. The arithmetic is 64-bit so that the size check below sees the
    // true total before anything is narrowed.
    const uint64_t stride = ((static_cast<uint64_t>(l.width) * l.bitsPerPixel + 31) / 32) * 4;
    const uint64_t sizeImage = stride * static_cast<uint64_t>(l.height);
    l.colourCount = l.bitsPerPixel <= 8 ? (1u << l.bitsPerPixel) : 0;
    l.offBits = 54 + 4 * l.colourCount;
    // The format's size fields are 32 bits wide.
    if (sizeImage + l.offBits > 0xFFFFFFFFull)
        return false;
    l.stride = static_cast<uint32_t>(stride);
    l.sizeImage = static_cast<uint32_t>(sizeImage);
    l.fileSize = l.offBits + l.sizeImage;
    return true;
}

}  // namespace

TBMPLayout BMPLayoutOf(const TBitmap& bitmap)
{
    TBMPLayout l;
    // The sizes are tested before LayoutFor turns them into unsigned values. A bitmap can have a
    // size and still no pixels, hence the test for a null image.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || bitmap.Image().isNull() ||
        !LayoutFor(bitmap.Width(), bitmap.Height(), bitmap.BitsPerPixel(), l))
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    return l;
}

std::string EncodeBMP(const TBitmap& bitmap)
{
    const TBMPLayout l = BMPLayoutOf(bitmap);
    std::string data;
    data.reserve(l.fileSize);
    EmitBMP(bitmap, l, [&](const uint8_t* p, std::size_t n) { data.append(reinterpret_cast<const char*>(p), n); });
    return data;
}

void SaveBitmapFile(const TBitmap& bitmap, const std::string& path)
{
    // Taken before the file is opened, so a bitmap without a layout raises with the destination
    // untouched.
    const TBMPLayout l = BMPLayoutOf(bitmap);
    TSafeFile file;
    if (!file.Open(path, l.fileSize))
        throw EFCreateError(FormatText(Msg::FCreateError, {path}));
    bool ok = true;
    // After one failed write ok stays false and the remaining blocks are skipped, so Commit is
    // reached only when every block was written.
    EmitBMP(bitmap, l, [&](const uint8_t* p, std::size_t n) { ok = ok && file.Write(p, n); });
    if (!ok || !file.Commit()) {
        file.Discard();
        throw EWriteError(std::string(Msg::WriteError));
    }
}

void TBMPRowStream::Rows(const QImage& image, int first, int end)
{
    const int bits = image.format() == QImage::Format_RGB32 ? 32 : image.format() == QImage::Format_BGR888 ? 24 : 0;
    // The order of the tests matters: Begin runs on the first call only and fills layout_, which
    // the comparisons after it read. A gap, a repeated row or a change of size or format ends the
    // stream.
    if (failed_ || first != done_ || bits == 0 || (!begun_ && !Begin(image.width(), image.height(), bits)) ||
        image.width() != layout_.width || image.height() != layout_.height || bits != layout_.bitsPerPixel)
        return Fail();
    for (int y = first; y < end; ++y)
        if (!Row(image.constScanLine(y)))
            return;
}

bool TBMPRowStream::Begin(int width, int height, int bits)
{
    if (failed_ || begun_ || (bits != 32 && bits != 24)) {
        Fail();
        return false;
    }
    begun_ = true;
    if (!LayoutFor(width, height, bits, layout_) || !file_.OpenToReplace(path_)) {
        Fail();
        return false;
    }
    // Both accepted depths have no colour table, so the empty list suffices and the headers are 54
    // bytes.
    const std::vector<uint8_t> headers = Headers({}, layout_);
    if (!file_.WriteAt(0, headers.data(), headers.size())) {
        Fail();
        return false;
    }
    return true;
}

bool TBMPRowStream::Row(const uint8_t* row)
{
    if (failed_ || !begun_ || done_ >= layout_.height) {
        Fail();
        return false;
    }
    // A block holds a band of rows, which lie in the file bottom-up, its last first.
    constexpr int BandRows = 64;
    const std::size_t stride = layout_.stride;
    // Equal counters, as at the start, mean the previous band is written and a new one begins; the
    // last band may be shorter than 64 rows.
    if (done_ == blockEnd_) {
        blockEnd_ = std::min(layout_.height, done_ + BandRows);
        block_.resize(static_cast<std::size_t>(blockEnd_ - done_) * stride);
    }
    EncodeRow(row, layout_, block_.data() + static_cast<std::size_t>(blockEnd_ - 1 - done_) * stride);
    if (++done_ == blockEnd_) {
        // With 100 rows, band 0 to 63 lands 36 strides after the headers and band 64 to 99
        // directly after them.
        const std::size_t at = layout_.offBits + static_cast<std::size_t>(layout_.height - blockEnd_) * stride;
        if (!file_.WriteAt(at, block_.data(), block_.size())) {
            Fail();
            return false;
        }
    }
    return true;
}

void TBMPRowStream::Fail()
{
    failed_ = true;
    file_.Discard();
}

bool TBMPRowStream::Finish(const TBitmap& bitmap)
{
    // Only size and storage are compared, not pixels, so the caller must pass the bitmap whose
    // rows were told.
    const bool sameLayout = bitmap.Width() == layout_.width && bitmap.Height() == layout_.height &&
                            bitmap.BitsPerPixel() == layout_.bitsPerPixel &&
                            (bitmap.IsDevice32() || bitmap.PixelFormat() == TPixelFormat::pf24bit);
    if (failed_ || done_ == 0 || !sameLayout || done_ != layout_.height) {
        file_.Discard();
        return false;
    }
    // A false result makes ComposeWallpaper save the whole bitmap instead; a failed commit raises,
    // so that second save is not tried.
    if (!file_.Commit()) {
        file_.Discard();
        throw EWriteError(std::string(Msg::WriteError));
    }
    return true;
}

}  // namespace minateru
