// SPDX-License-Identifier: GPL-2.0-or-later
// The icon reader: the directory, the choice of image, and the decoding of it as a
// DIB with its AND mask or by Qt's PNG decoder.
#include "graphics/readers/icon_reader.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/dib.h"
#include "platform/core/errors.h"

#include <cstring>

namespace minateru {

namespace {

using dib::DecodeDib;
using dib::kRgb;
using dib::PaletteBytes;
using dib::ParseHeader;
using dib::RowStride;
using dib::THeader;

// What an icon's DIB declares, read without decoding it.
struct TDibInfo {
    int width = 0;
    int height = 0;  // of the picture, without the AND mask
    int bitCount = 0;
};

// False when the header is malformed.
bool ReadIconDibInfo(std::string_view image, TDibInfo& info)
{
    THeader h;
    if (!ParseHeader(TBytes(image), true, h) || !PictureSizeAllowed(h.width, h.height))
        return false;
    info = {int(h.width), int(h.height), h.bitCount};
    return true;
}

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

// A DIB as an icon holds it: info header, palette, colour bits, then the 1-bit AND
// mask, with a header height that counts both. Gives Format_ARGB32_Premultiplied:
// a 32-bit image's own alpha when it has any, else the AND mask (a missing mask is
// opaque). Raises EInvalidGraphic (Msg::InvalidIcon).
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

constexpr std::size_t kDirHeaderSize = 6;
constexpr std::size_t kDirEntrySize = 16;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

[[noreturn]] void Fail()
{
    throw EInvalidGraphic(std::string(Msg::InvalidIcon));
}

bool IsPng(std::string_view image)
{
    return image.size() >= 8 && std::memcmp(image.data(), kPngSignature, 8) == 0;
}

// Width, height and depth of one image from its own header, not the directory's
// bytes, which writers often leave 0 or wrong.
bool ImageInfo(std::string_view image, TDibInfo& info)
{
    if (IsPng(image)) {
        const TBytes b(image);
        // The IHDR chunk comes first: length 13, type, width, height.
        if (!b.Has(8, 8 + 8) || b.U32BE(8) != 13 || b.Sub(12, 4) != "IHDR")
            return false;
        const std::uint32_t w = b.U32BE(16);
        const std::uint32_t h = b.U32BE(20);
        if (!PictureSizeAllowed(w, h))
            return false;
        info = {int(w), int(h), 32};
        return true;
    }
    return ReadIconDibInfo(image, info);
}

QImage DecodePng(std::string_view image)
{
    RaiseQtAllocationLimit();
    QImage png = QImage::fromData(reinterpret_cast<const uchar*>(image.data()), int(image.size()), "PNG");
    if (png.isNull())
        Fail();
    return png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

bool IconHeaderValid(std::string_view head)
{
    const TBytes b(head);
    return b.Has(0, kDirHeaderSize) && b.U16(0) == 0 && (b.U16(2) == 1 || b.U16(2) == 2) && b.U16(4) != 0;
}

QImage ReadIcon(std::string_view data)
{
    const TBytes b(data);
    if (!IconHeaderValid(data))
        Fail();
    const std::size_t count = b.U16(4);
    if (!b.Has(kDirHeaderSize, count * kDirEntrySize))
        Fail();
    std::string_view best;
    TDibInfo bestInfo;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirHeaderSize + i * kDirEntrySize;
        const std::uint32_t size = b.U32(entry + 8);
        const std::uint32_t offset = b.U32(entry + 12);
        if (!b.Has(offset, size))
            continue;
        const std::string_view image = b.Sub(offset, size);
        TDibInfo info;
        if (!ImageInfo(image, info))
            continue;
        const std::int64_t area = std::int64_t(info.width) * info.height;
        const std::int64_t bestArea = std::int64_t(bestInfo.width) * bestInfo.height;
        if (best.empty() || area > bestArea || (area == bestArea && info.bitCount > bestInfo.bitCount)) {
            best = image;
            bestInfo = info;
        }
    }
    if (best.empty())
        Fail();
    if (IsPng(best)) {
        QImage image = DecodePng(best);
        // The decoder must agree with the header the choice was made on.
        if (image.width() != bestInfo.width || image.height() != bestInfo.height)
            Fail();
        return image;
    }
    return ReadIconDib(best);
}

}  // namespace minateru
