// SPDX-License-Identifier: GPL-2.0-or-later
// The icon reader on icons the tests build: the choice of image, the AND mask, the
// alpha channel, PNG images, and damaged files.
#include "graphics/readers/icon_reader.h"
#include "platform/core/errors.h"
#include "support/damaged_copies.h"
#include "support/little_endian.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace minateru {

namespace {

// An icon DIB of size × size: 8 bits with a two-colour palette (0 red, 1 blue), or
// 32 bits of colour; the AND mask marks the left column transparent.
std::string IconDib(int size, int bitCount, bool withAlpha = false)
{
    std::string d = Le32(40) + Le32(size) + Le32(2 * size) + Le16(1) + Le16(bitCount) + Le32(0) + Le32(0) +
                    Le32(0) + Le32(0) + Le32(bitCount == 8 ? 2 : 0) + Le32(0);
    if (bitCount == 8)
        d += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    const int stride = (size * bitCount + 31) / 32 * 4;
    for (int r = 0; r < size; ++r) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            if (bitCount == 8)
                row += char(x % 2);
            else
                row += std::string{char(x * 8), char(r * 8), char(0x80), char(withAlpha ? (x == 1 ? 0x80 : 0xFF) : 0)};
        }
        row.resize(stride, '\0');
        d += row;
    }
    const int maskStride = (size + 31) / 32 * 4;
    for (int r = 0; r < size; ++r) {
        std::string row(maskStride, '\0');
        row[0] = char(0x80);
        d += row;
    }
    return d;
}

std::string Png(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// An icon file of the images in order; the directory's own size bytes are left 0,
// as many writers do, so the reader must use each image's header.
std::string Icon(const std::vector<std::string>& images)
{
    std::string dir = Le16(0) + Le16(1) + Le16(unsigned(images.size()));
    std::string body;
    std::size_t offset = 6 + 16 * images.size();
    for (const std::string& image : images) {
        dir += std::string(4, '\0') + Le16(1) + Le16(0) + Le32(std::uint32_t(image.size())) + Le32(std::uint32_t(offset));
        offset += image.size();
        body += image;
    }
    return dir + body;
}

TEST(Icon, ChoosesTheLargestThenTheDeepestImage)
{
    struct TCase {
        const char* name;
        std::vector<std::string> images;
        int size;
        bool deep;
    } cases[] = {
        {"larger wins over deeper", {IconDib(16, 32), IconDib(32, 8), IconDib(24, 32)}, 32, false},
        {"deeper wins at equal size", {IconDib(16, 8), IconDib(16, 32)}, 16, true},
        {"first wins a full tie", {IconDib(16, 8), IconDib(16, 8)}, 16, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ReadIcon(Icon(c.images));
        ASSERT_EQ(image.width(), c.size);
        ASSERT_EQ(image.height(), c.size);
        // The 8-bit image's second column is blue from its palette; the 32-bit one's is not.
        EXPECT_EQ(image.pixel(1, 0) == qRgb(0, 0, 255), !c.deep);
    }
}

TEST(Icon, AndMaskMakesPixelsTransparent)
{
    const QImage image = ReadIcon(Icon({IconDib(4, 8)}));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(qAlpha(image.pixel(0, y)), 0);
        EXPECT_EQ(image.pixel(1, y), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(2, y), qRgb(255, 0, 0));
    }
}

TEST(Icon, ThirtyTwoBitsUseTheirAlphaOverTheMask)
{
    const QImage alpha = ReadIcon(Icon({IconDib(4, 32, true)}));
    EXPECT_EQ(qAlpha(alpha.pixel(0, 0)), 255);  // the mask is ignored
    EXPECT_EQ(qAlpha(alpha.pixel(1, 0)), 0x80);
    // Without any alpha the fourth byte is unused and the mask rules.
    const QImage masked = ReadIcon(Icon({IconDib(4, 32, false)}));
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(masked.pixel(2, 3), qRgb(0x80, 0, 16));  // bottom-up: row 3 is the first stored
}

TEST(Icon, PngImages)
{
    const QImage image = ReadIcon(Icon({IconDib(16, 32), Png(48, 48, qRgba(10, 200, 30, 255))}));
    ASSERT_EQ(image.size(), QSize(48, 48));
    EXPECT_EQ(image.pixel(20, 20), qRgb(10, 200, 30));
}

void ExpectInvalid(const std::string& data)
{
    try {
        ReadIcon(data);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), Msg::InvalidIcon);
    }
}

TEST(IconDamaged, RefusedWithTheIconMessage)
{
    const std::string good = Icon({IconDib(8, 8)});
    std::string png = Png(8, 8, qRgb(1, 2, 3));
    std::string badPng = png.substr(0, 40);
    std::string hugePng = png;
    hugePng.replace(16, 4, std::string("\x00\x01\x00\x00", 4));  // a width of 65536 in IHDR
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not an icon\n"},
        {"no images", Le16(0) + Le16(1) + Le16(0)},
        {"wrong type", Le16(0) + Le16(3) + good.substr(4)},
        {"directory cut short", good.substr(0, 12)},
        {"image past the end", good.substr(0, good.size() - 1)},
        {"colour bits cut short", Icon({IconDib(8, 8).substr(0, 40 + 8 + 30)})},
        {"PNG cut short", Icon({badPng})},
        {"PNG too large", Icon({hugePng})},
        {"DIB too large", Icon({Le32(40) + Le32(40000) + Le32(80000) + Le16(1) + Le16(32) + std::string(24, '\0')})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(c.data);
    }
}

TEST(IconDamaged, TruncationsAndByteFlipsNeverReadOutside)
{
    const std::string seeds[] = {Icon({IconDib(8, 8), IconDib(8, 32, true)}), Icon({Png(4, 4, qRgb(9, 9, 9))})};
    std::mt19937 random(777);
    for (const std::string& seed : seeds)
        ReadDamagedCopies(seed, random, [](const std::string& data) { ReadIcon(data); }, 300, 3);
}

}  // namespace

}  // namespace minateru
