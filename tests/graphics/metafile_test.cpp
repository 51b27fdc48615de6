// SPDX-License-Identifier: GPL-2.0-or-later
// The WMF and EMF readers on metafiles the tests build: their pixel size, what they
// draw, and damaged files refused with the metafile message.
#include "graphics/metafile/emf_reader.h"
#include "graphics/metafile/wmf_reader.h"
#include "metafile_records.h"
#include "platform/core/errors.h"
#include "support/damaged_copies.h"
#include "support/little_endian.h"
#include "support/temp_dir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace minateru {

namespace {

using namespace metafiles;

// A WMF of width × height units at 96 units an inch, filled with a red rectangle
// without a border.
std::string Wmf(int width, int height, bool placeable = true)
{
    const std::string body = WmfBody(WindowOrgExt(0, 0, width, height) + SolidBrush(255, 0, 0) + SelectObject(0) +
                                     NullPen() + SelectObject(1) + Rectangle(0, 0, width, height));
    return placeable ? PlaceableHeader(0, 0, width, height, 96) + body : body;
}

// An EMF whose frame is width × height pixels at 96 dots an inch, with a blue
// rectangle over its left half.
std::string Emf(int width, int height)
{
    return EmfFile(width, height,
                   EmfRecord(39, {1, 0, 0x00FF0000, 0}) + EmfRecord(37, {1}) +
                       EmfRecord(37, {0x80000008}) +  // NULL_PEN
                       EmfRecord(43, {0, 0, std::uint32_t(width / 2), std::uint32_t(height)}));
}

TEST(Wmf, PlaceableSizeAndDrawing)
{
    const QImage image = ReadWmf(Wmf(40, 20));
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(39, 19), qRgb(255, 0, 0));  // a null pen: no border
}

// What each pixel of the picture must be, by hand: a red ellipse filled over most of
// a 200 × 100 frame with margins, a blue 2:1 rectangle inside it, white around. Pixels
// within 1.5 of an edge may be either colour, but none outside the ellipse's box.
enum class TShade { Red, Blue, White, Edge };
TShade ReferenceShade(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    const double ex = (px - 100) / 80, ey = (py - 50) / 40;
    const double e = std::sqrt(ex * ex + ey * ey);  // 1 on the ellipse
    const bool nearEllipse = std::abs(e - 1) * 40 < 1.5;
    const bool inRect = px > 70 && px < 130 && py > 40 && py < 70;
    const bool nearRect = px > 68.5 && px < 131.5 && py > 38.5 && py < 71.5 && !(px > 71.5 && px < 128.5 && py > 41.5 && py < 68.5);
    if (px < 20 || px > 180 || py < 10 || py > 90)
        return TShade::White;
    if (nearEllipse || nearRect)
        return TShade::Edge;
    if (inRect)
        return TShade::Blue;
    return e < 1 ? TShade::Red : TShade::White;
}

// The same drawing in three coordinate systems: the frame as the window, the frame
// away from the origin with no window set, and twips with a window of its own.
TEST(Wmf, DrawnInThePlaceableFrameAndFilled)
{
    auto drawing = [](int unit, int dx, int dy) {
        auto at = [&](int v, int d) { return v * unit + d; };
        return SolidBrush(255, 0, 0) + SelectObject(0) + NullPen() + SelectObject(1) +
               Ellipse(at(20, dx), at(10, dy), at(180, dx), at(90, dy)) + SolidBrush(0, 0, 255) + SelectObject(2) +
               Rectangle(at(70, dx), at(40, dy), at(130, dx), at(70, dy));
    };
    struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"window is the frame", PlaceableHeader(0, 0, 200, 100, 96) + WmfBody(WindowOrgExt(0, 0, 200, 100) + drawing(1, 0, 0), 3)},
        {"frame off the origin", PlaceableHeader(100, 100, 300, 200, 96) + WmfBody(drawing(1, 100, 100), 3)},
        {"twips", PlaceableHeader(0, 0, 3000, 1500, 1440) + WmfBody(WindowOrgExt(0, 0, 3000, 1500) + drawing(15, 0, 0), 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ReadWmf(c.file);
        ASSERT_EQ(image.size(), QSize(200, 100));
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const TShade shade = ReferenceShade(x, y);
                const QRgb expected = shade == TShade::Red    ? qRgb(255, 0, 0)
                                      : shade == TShade::Blue ? qRgb(0, 0, 255)
                                                              : qRgb(255, 255, 255);
                if (shade != TShade::Edge && image.pixel(x, y) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << image.pixel(x, y);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Larger than Qt's own 128 MB image limit, well inside the program's: a red square
// of 5800 units at 96 an inch.
TEST(Wmf, PicturesAboveQtsDefaultLimitLoad)
{
    const QImage image = ReadWmf(ReadFileBytes(TestDataDir() + "/wmf-5800-square.wmf"));
    ASSERT_EQ(image.size(), QSize(5800, 5800));
    EXPECT_EQ(image.pixel(2900, 2900), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5799, 5799), qRgb(255, 0, 0));
}

TEST(Emf, FrameSizeAndDrawing)
{
    const QImage image = ReadEmf(Emf(40, 20));
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(35, 10)), 0);  // nothing drawn: the ground shows
}

void ExpectInvalid(const std::function<QImage(std::string_view)>& read, const std::string& data)
{
    try {
        read(data);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), Msg::InvalidMetafile);
    }
}

std::string With(const std::string& s, std::size_t at, const std::string& bytes)
{
    return s.substr(0, at) + bytes + s.substr(at + bytes.size());
}

TEST(MetafileDamaged, WmfRefused)
{
    const std::string good = Wmf(40, 20);
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not a metafile\n"},
        {"placeable header only", good.substr(0, 22)},
        {"record cut short", good.substr(0, good.size() - 8)},
        {"record of size 0", With(good, 22 + 18, Le32(0))},
        {"record past the end", With(good, 22 + 18, Le32(0x7FFFFFFF))},
        {"zero units an inch", With(good, 14, Le16(0))},
        {"bad header size", With(good, 22 + 2, Le16(7))},
        {"too large", With(With(good, 10, Le16(32000)), 14, Le16(1))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(ReadWmf, c.data);
    }
}

TEST(MetafileDamaged, EmfRefused)
{
    const std::string good = Emf(40, 20);
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not a metafile, but long enough to hold a header of eighty-eight bytes, or nearly so.\n"},
        {"no signature", With(good, 40, "EMF ")},
        {"no end-of-file record", good.substr(0, good.size() - 20)},
        {"record cut short", good.substr(0, good.size() - 4)},
        {"record size not a multiple of 4", With(good, 88 + 4, Le32(23))},
        {"record past the end", With(good, 88 + 4, Le32(0x7FFFFFF0))},
        {"header record too small", With(good, 4, Le32(8))},
        {"too large", With(With(good, 32, Le32(0x7FFFFFFF)), 36, Le32(0x7FFFFFFF))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(ReadEmf, c.data);
    }
}

TEST(MetafileDamaged, TruncationsAndByteFlipsNeverCrash)
{
    // Flips stay out of the size fields, or most of them would ask for a legitimately
    // huge picture and the test would measure rendering, not robustness.
    struct TSeed {
        std::function<QImage(std::string_view)> read;
        std::string data;
        std::size_t from;
    } seeds[] = {{ReadWmf, Wmf(16, 8), 22 + 18}, {ReadWmf, Wmf(16, 8, false), 18}, {ReadEmf, Emf(16, 8), 88}};
    std::mt19937 random(4242);
    for (const auto& [read, seed, from] : seeds)
        ReadDamagedCopies(seed, random, read, 200, 2, from);
}

}  // namespace

}  // namespace minateru
