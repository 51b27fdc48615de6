// SPDX-License-Identifier: GPL-2.0-or-later
// The icon reader: the directory, the choice of image, and the decoding of it by
// the DIB reader or by Qt's PNG decoder.
#include "graphics/readers/icon_reader.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/bmp_reader.h"
#include "platform/core/errors.h"

#include <cstring>

namespace minateru {

namespace {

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
