// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler's small routines: ranges, overlaps, the fit rule, bounds, and the
// pixel reads and writes of both pixel paths.
#include "imaging/geometry.h"

#include "imaging/bitmap_ex.h"
#include "imaging/pixels.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// Ranges that do not meet give an empty one, with both ends at the later start: 0 to 10 and 15 to
// 20 give 15, 15. Callers can thus take hi - lo as a length without a check.
TEST(Geometry, IntersectRangeNeverNegative)
{
    struct Case {
        int a1, b1, a2, b2, lo, hi;
    };
    for (const Case& c : {Case{0, 10, 5, 20, 5, 10}, Case{0, 10, 10, 20, 10, 10}, Case{0, 10, 15, 20, 15, 15},
                          Case{-5, 3, -10, 0, -5, 0}, Case{2, 4, 0, 100, 2, 4}}) {
        // No case expects 99, so an output left unwritten shows up.
        int32_t lo = 99, hi = 99;
        IntersectRange(c.a1, c.b1, c.a2, c.b2, lo, hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
    // The rectangles are given by their corners: columns 512 to 1024 and rows 0 to 512 are shared.
    // In the next pair the rows overlap fully but the columns do not, and the area must be 0.
    EXPECT_EQ(RectOverlapArea({0, 0, 1024, 1024}, {512, -512, 1536, 512}), 512 * 512);
    EXPECT_EQ(RectOverlapArea({0, 0, 10, 10}, {20, 0, 30, 10}), 0);
}

TEST(Geometry, FitSizeTable)
{
    struct Case {
        int maxW, maxH, w, h, fitW, fitH;
    };
    // The tighter side decides and the other is cut to a whole number: 1000x333 is bound by the
    // width, and 333 * 1920 / 1000 = 639.36 gives 639. A very narrow picture can reach zero, as 1
    // * 1080 / 2000 = 0.54 does. Small pictures are enlarged to fit.
    for (const Case& c : {Case{1920, 1080, 1024, 768, 1440, 1080}, Case{1920, 1080, 800, 600, 1440, 1080},
                          Case{1920, 1080, 1000, 333, 1920, 639}, Case{1920, 1080, 16, 9, 1920, 1080},
                          Case{1920, 1080, 3000, 2000, 1620, 1080}, Case{1280, 1024, 800, 600, 1280, 960},
                          Case{1920, 1080, 1, 2000, 0, 1080}, Case{1920, 1080, 6000, 4000, 1620, 1080}}) {
        int32_t w = c.w, h = c.h;
        FitSize(c.maxW, c.maxH, w, h);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
    }
    int32_t w = 0, h = 0;
    try {
        FitSize(1920, 1080, w, h);
        ADD_FAILURE();
    } catch (const EDivByZero& e) {
        EXPECT_EQ(e.Message(), "ゼロによる除算");
    }
}

// Only the size follows the fit rule, 4x3 into 8x8 giving 8x6. The pixels are not scaled, and the
// added area is white.
TEST(Geometry, FitBitmapSizeKeepsTheTopLeftPixels)
{
    TBitmapEx bitmap;
    bitmap.SetWidth(4);
    bitmap.SetHeight(3);
    bitmap.SetPixel(0, 0, RGBColor(1, 2, 3));
    FitBitmapSize(bitmap, 8, 8);
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(bitmap.Height(), 6);
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGBColor(1, 2, 3));
    EXPECT_EQ(bitmap.GetPixel(7, 5), clWhite);
}

TEST(Pixels, SplitColorAndSystemColours)
{
    int32_t r, g, b;
    SplitColor(RGBColor(10, 20, 30), r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    SplitColor(SystemColor(5), r, g, b);  // the window background: white
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
}

class PixelPaths : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(PixelPaths, BoundsAndRoundTrip)
{
    TBitmapEx bitmap;
    bitmap.SetPixelFormat(GetParam());
    bitmap.SetWidth(5);
    bitmap.SetHeight(4);
    EXPECT_TRUE(PixelInBounds(bitmap, 0, 0));
    EXPECT_TRUE(PixelInBounds(bitmap, 4, 3));
    EXPECT_FALSE(PixelInBounds(bitmap, 5, 0));
    EXPECT_FALSE(PixelInBounds(bitmap, 0, -1));
    SetPixelColor(bitmap, 2, 1, RGBColor(10, 20, 30));
    EXPECT_EQ(GetPixelColor(bitmap, 2, 1), RGBColor(10, 20, 30));
    // Values beyond a byte keep their low eight bits and are not clamped: 0x102 becomes 0x02, not
    // 0xFF.
    SetPixelRGB(bitmap, 3, 1, TRGBValues{0x1FF, 0x102, 0x203});
    EXPECT_EQ(GetPixelColor(bitmap, 3, 1), RGBColor(0xFF, 0x02, 0x03));
    // Reads outside the bitmap give black and raise nothing, while an untouched pixel inside is
    // white.
    EXPECT_EQ(GetPixelColor(bitmap, -1, 0), clBlack);
    EXPECT_EQ(GetPixelColor(bitmap, 5, 0), clBlack);
    EXPECT_EQ(GetPixelColor(bitmap, 4, 3), clWhite);
    if (GetParam() == TPixelFormat::pf24bit) {
        // Pixel 2 starts at byte 2 * 3 = 6, and its bytes lie in the order blue, green, red.
        const uint8_t* row = bitmap.ScanLine(1);
        EXPECT_EQ((std::vector<int>{row[6], row[7], row[8]}), (std::vector<int>{30, 20, 10}));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelPaths, ::testing::Values(TPixelFormat::pfDevice, TPixelFormat::pf24bit));

}  // namespace

}  // namespace minateru
