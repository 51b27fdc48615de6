// SPDX-License-Identifier: GPL-2.0-or-later
// EXIF orientation: the tag read from TIFF-structured bytes and from a JPEG's APP1
// segment, and the picture turned by it.
#include "graphics/picture/orientation.h"

#include "graphics/picture/picture_bytes.h"
#include "platform/core/errors.h"

#include <string>

namespace minateru {

namespace {

// Finds which of eight ways a stored picture is turned, and moves its pixels upright.
// JpegOrientation walks the segments to the EXIF block and passes its body to TiffOrientation,
// which searches the first directory; both fall back to kUpright. PutUprightRow scatters one
// stored row and UprightRow gathers one upright row, so their two switches must stay inverses of
// each other. Upright gathers for the quarter turns, 5 to 8, and leaves plain mirroring to Qt.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
// The length is given because a view made from the literal alone would stop at the first zero
// byte.
constexpr std::string_view kExifMark("Exif\0\0", 6);

// TIFF's reads in the byte order its header names.
struct TTiffBytes {
    TBytes bytes;
    bool bigEndian;
    std::uint16_t U16(std::size_t at) const
    {
        // Read low byte first, then swapped if need be: bytes 01 12 read as 0x1201 and become
        // 0x0112.
        const std::uint16_t v = bytes.U16(at);
        return bigEndian ? std::uint16_t(v >> 8 | v << 8) : v;
    }
    std::uint32_t U32(std::size_t at) const { return bigEndian ? bytes.U32BE(at) : bytes.U32(at); }
};

}  // namespace

int TiffOrientation(std::string_view tiff)
{
    // Offsets inside the block count from the byte order letters, so the mark must go before any
    // is used.
    if (tiff.substr(0, kExifMark.size()) == kExifMark)
        tiff.remove_prefix(kExifMark.size());
    const TBytes b(tiff);
    const bool little = b.U8(0) == 'I' && b.U8(1) == 'I';
    const bool big = b.U8(0) == 'M' && b.U8(1) == 'M';
    if (!little && !big)
        return kUpright;
    const TTiffBytes t{b, big};
    if (t.U16(2) != 42)
        return kUpright;
    const std::size_t directory = t.U32(4);
    if (!b.Has(directory, 2))
        return kUpright;
    const std::size_t entries = t.U16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        // A 2-byte count, then 12 bytes an entry: with the directory at 8, entry 1 starts at 22.
        const std::size_t entry = directory + 2 + 12 * i;
        if (!b.Has(entry, 12))
            break;
        if (t.U16(entry) != kOrientationTag)
            continue;
        // A short fills the first two bytes of the 4-byte value field in either byte order.
        const std::uint16_t value = t.U16(entry + 8);
        // The first orientation entry decides: a value of 9 gives kUpright and no later entry is
        // tried.
        return t.U16(entry + 2) == kShortType && t.U32(entry + 4) == 1 && value >= 1 && value <= 8 ? value : kUpright;
    }
    return kUpright;
}

int JpegOrientation(std::string_view head)
{
    const TBytes b(head);
    if (b.U8(0) != 0xFF || b.U8(1) != 0xD8)
        return kUpright;
    // The segments before the first scan; EXIF is the first APP1 that says so.
    std::size_t at = 2;
    while (b.Has(at, 4) && b.U8(at) == 0xFF) {
        const std::uint8_t marker = b.U8(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of body, and
        // the next marker 18 bytes on.
        const std::size_t length = std::size_t(b.U8(at + 2)) << 8 | b.U8(at + 3);
        if (length < 2)
            break;
        if (marker == 0xE1) {
            // A segment cut by the end of the head still holds the first directory.
            const std::string_view body = head.substr(at + 4, length - 2);
            // Other data can travel in APP1 too, so a segment without the mark is passed over.
            if (body.substr(0, kExifMark.size()) == kExifMark)
                return TiffOrientation(body);
        }
        at += 2 + length;
    }
    return kUpright;
}

// With orientation 6, a 3 × 2 picture's first stored pixel lands at (1, 0), the top right of the 2
// × 3 upright one.
void PutUprightRow(QImage& upright, const std::uint32_t* row, int y, int width, int height, int orientation)
{
    const auto put = [&upright](int x, int yy, std::uint32_t pixel) {
        reinterpret_cast<std::uint32_t*>(upright.scanLine(yy))[x] = pixel;
    };
    switch (orientation) {
    case 2:
        for (int x = 0; x < width; ++x)
            put(width - 1 - x, y, row[x]);
        break;
    case 3:
        for (int x = 0; x < width; ++x)
            put(width - 1 - x, height - 1 - y, row[x]);
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            put(x, height - 1 - y, row[x]);
        break;
    case 5:
        for (int x = 0; x < width; ++x)
            put(y, x, row[x]);
        break;
    case 6:
        for (int x = 0; x < width; ++x)
            put(height - 1 - y, x, row[x]);
        break;
    case 7:
        for (int x = 0; x < width; ++x)
            put(height - 1 - y, width - 1 - x, row[x]);
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            put(y, width - 1 - x, row[x]);
        break;
    default:
        for (int x = 0; x < width; ++x)
            put(x, y, row[x]);
        break;
    }
}

void UprightRow(const QImage& stored, int orientation, int y, std::uint32_t* out)
{
    const int width = stored.width(), height = stored.height();
    const auto at = [&stored](int x, int yy) {
        return reinterpret_cast<const std::uint32_t*>(stored.constScanLine(yy))[x];
    };
    // After a quarter turn a row is as long as the stored picture is high.
    const int outWidth = SwapsSides(orientation) ? height : width;
    for (int x = 0; x < outWidth; ++x) {
        switch (orientation) {
        case 2: out[x] = at(width - 1 - x, y); break;
        case 3: out[x] = at(width - 1 - x, height - 1 - y); break;
        case 4: out[x] = at(x, height - 1 - y); break;
        case 5: out[x] = at(y, x); break;
        case 6: out[x] = at(y, height - 1 - x); break;
        case 7: out[x] = at(width - 1 - y, height - 1 - x); break;
        case 8: out[x] = at(width - 1 - y, x); break;
        default: out[x] = at(x, y); break;
        }
    }
}

QImage Upright(QImage image, int orientation)
{
    if (image.isNull())
        return image;
    switch (orientation) {
    case 2: return std::move(image).mirrored(true, false);
    case 3: return std::move(image).mirrored(true, true);
    case 4: return std::move(image).mirrored(false, true);
    case 5:
    case 6:
    case 7:
    case 8: break;
    default: return image;
    }
    // UprightRow reads 4-byte pixels, so other depths are converted first, keeping any alpha.
    if (image.depth() != 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage upright(image.height(), image.width(), image.format());
    if (upright.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    for (int y = 0; y < upright.height(); ++y)
        UprightRow(image, orientation, y, reinterpret_cast<std::uint32_t*>(upright.scanLine(y)));
    return upright;
}

}  // namespace minateru
