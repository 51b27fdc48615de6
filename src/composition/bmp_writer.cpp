// The BMP writer: the headers from the layout, then the rows from the bottom up,
// encoded a block of rows at a time so that the file is never held whole.
#include "composition/bmp_writer.h"

#include "platform/core/errors.h"
#include "platform/files/safe_save.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace minateru {

namespace {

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

std::vector<uint8_t> Headers(const TBitmap& bitmap, const TBMPLayout& l)
{
    std::vector<uint8_t> h(l.offBits, 0);
    h[0] = 'B';
    h[1] = 'M';
    Put32(&h[2], l.fileSize);
    Put32(&h[10], l.offBits);
    Put32(&h[14], 40);
    Put32(&h[18], static_cast<uint32_t>(l.width));
    Put32(&h[22], static_cast<uint32_t>(l.height));
    Put16(&h[26], 1);
    Put16(&h[28], static_cast<uint32_t>(l.bitsPerPixel));
    Put32(&h[34], l.sizeImage);
    // Compression, resolution and the colour counts stay 0: BI_RGB, a full table.
    const QList<QRgb> table = bitmap.Image().colorTable();
    for (uint32_t i = 0; i < l.colourCount; ++i) {
        const QRgb c = i < static_cast<uint32_t>(table.size()) ? table[static_cast<int>(i)] : 0;
        uint8_t* e = &h[54 + 4 * i];
        e[0] = static_cast<uint8_t>(qBlue(c));
        e[1] = static_cast<uint8_t>(qGreen(c));
        e[2] = static_cast<uint8_t>(qRed(c));
    }
    return h;
}

// Row y (from the top) into out, stride bytes with the padding zeroed.
void EncodeRow(const TBitmap& bitmap, const TBMPLayout& l, int y, uint8_t* out)
{
    std::memset(out, 0, l.stride);
    const uint8_t* row = bitmap.ScanLine(y);
    const int w = l.width;
    switch (l.bitsPerPixel) {
    case 32:
        for (int x = 0; x < w; ++x) {
            std::memcpy(out + 4 * x, row + 4 * x, 3);  // the fourth byte stays 0
        }
        break;
    case 24:
        std::memcpy(out, row, static_cast<std::size_t>(w) * 3);
        break;
    case 16:
        for (int x = 0; x < w; ++x) {
            const uint32_t v = (row[2 * x] | (row[2 * x + 1] << 8)) & 0x7FFFu;
            Put16(out + 2 * x, v);
        }
        break;
    case 8:
        std::memcpy(out, row, static_cast<std::size_t>(w));
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x / 2] |= static_cast<uint8_t>((row[x] & 0x0F) << (x % 2 ? 0 : 4));
        break;
    default:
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
    const std::vector<uint8_t> headers = Headers(bitmap, l);
    write(headers.data(), headers.size());
    const int rowsPerBlock = std::max<int>(1, static_cast<int>((1u << 20) / l.stride));
    std::vector<uint8_t> block(static_cast<std::size_t>(rowsPerBlock) * l.stride);
    int y = l.height - 1;
    while (y >= 0) {
        int n = 0;
        for (; n < rowsPerBlock && y >= 0; ++n, --y)
            EncodeRow(bitmap, l, y, block.data() + static_cast<std::size_t>(n) * l.stride);
        write(block.data(), static_cast<std::size_t>(n) * l.stride);
    }
}

}  // namespace

TBMPLayout BMPLayoutOf(const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || bitmap.Image().isNull())
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    TBMPLayout l;
    l.width = bitmap.Width();
    l.height = bitmap.Height();
    l.bitsPerPixel = bitmap.BitsPerPixel();
    const uint64_t stride = ((static_cast<uint64_t>(l.width) * l.bitsPerPixel + 31) / 32) * 4;
    const uint64_t sizeImage = stride * static_cast<uint64_t>(l.height);
    l.colourCount = l.bitsPerPixel <= 8 ? (1u << l.bitsPerPixel) : 0;
    l.offBits = 54 + 4 * l.colourCount;
    // The format's size fields are 32 bits wide.
    if (sizeImage + l.offBits > 0xFFFFFFFFull)
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    l.stride = static_cast<uint32_t>(stride);
    l.sizeImage = static_cast<uint32_t>(sizeImage);
    l.fileSize = l.offBits + l.sizeImage;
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
    const TBMPLayout l = BMPLayoutOf(bitmap);
    TSafeFile file;
    if (!file.Open(path, l.fileSize))
        throw EFCreateError(FormatText(Msg::FCreateError, {path}));
    bool ok = true;
    EmitBMP(bitmap, l, [&](const uint8_t* p, std::size_t n) { ok = ok && file.Write(p, n); });
    if (!ok || !file.Commit()) {
        file.Discard();
        throw EWriteError(std::string(Msg::WriteError));
    }
}

}  // namespace minateru
