// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler against the values its definition gives: the darkened edges, the
// enlargement and reduction cases, the progress texts, the failures, and the fast
// path equal to the literal one on random pictures.
#include "imaging/resample.h"

#include "graphics/display/display.h"
#include "imaging/geometry.h"
#include "platform/core/errors.h"
#include "support/loops.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace minateru {

namespace {

// A device bitmap of the size, every pixel the colour.
void FillBitmap(TBitmap& bitmap, int w, int h, TColor colour)
{
    bitmap.SetWidth(w);
    bitmap.SetHeight(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.SetPixel(x, y, colour);
}

// Sizes the bitmap to the image and draws it at the origin. A caller that wants a certain pixel
// format sets it beforehand.
void LoadImage(TBitmap& bitmap, const QImage& image)
{
    bitmap.SetWidth(image.width());
    bitmap.SetHeight(image.height());
    TImageGraphic graphic(image);
    bitmap.Draw(0, 0, &graphic);
}

using Resampler = void (*)(TBitmapEx&, int32_t, int32_t, bool);

// One routine paired with one bitmap format. The name becomes the end of the test's name, so it
// must be unique and made of letters and digits.
struct PathCase {
    const char* name;
    Resampler resample;
    TPixelFormat format;
};

// Runs each test body on the fast and the literal routine in both formats, so the expected values
// below hold for all four pairs alike.
class ResamplePaths : public ::testing::TestWithParam<PathCase> {
protected:
    void Make(TBitmapEx& bitmap, int w, int h, TColor colour)
    {
        bitmap.SetPixelFormat(GetParam().format);
        FillBitmap(bitmap, w, h, colour);
    }
    void Run(TBitmapEx& bitmap, int w, int h, bool keep) { GetParam().resample(bitmap, w, h, keep); }
};

TEST_P(ResamplePaths, WhiteSquareDoubledDarkensTopRowAndLeftColumn)
{
    TBitmapEx bitmap;
    Make(bitmap, 4, 4, clWhite);
    std::vector<std::string> texts;
    bitmap.OnProgress = [&](const std::string& t) { texts.push_back(t); };
    Run(bitmap, 8, 8, true);
    ASSERT_EQ(bitmap.Width(), 8);
    ASSERT_EQ(bitmap.Height(), 8);
    EXPECT_EQ(bitmap.PixelFormat(), GetParam().format);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The first row and column come out at half strength, as if half of what they sample
            // lay outside the picture and added nothing: 255 / 2 is cut to 127. The corner loses
            // half both ways, 255 / 4 cut to 63. The right and bottom edges stay white at this
            // ratio.
            const int v = x == 0 && y == 0 ? 63 : (x == 0 || y == 0) ? 127 : 255;
            EXPECT_EQ(bitmap.GetPixel(x, y), RGBColor(v, v, v)) << x << "," << y;
        }
    // Eight rows are too few for a percentage, which starts at the ninth row of a group of
    // sixteen, so only the closing text is sent.
    EXPECT_EQ(texts, std::vector<std::string>{"完了"});
}

TEST_P(ResamplePaths, TenfoldEnlargementDarkensBothEnds)
{
    TBitmapEx bitmap;
    Make(bitmap, 100, 10, RGBColor(200, 0, 0));
    Run(bitmap, 1000, 100, true);
    ASSERT_EQ(bitmap.Width(), 1000);
    ASSERT_EQ(bitmap.Height(), 100);
    // Red is the low byte of a colour. The corner has half of 200 in each direction, which is 50.
    EXPECT_EQ(bitmap.GetPixel(0, 0) & 0xFF, 50);
    const int row = 50;
    // The share of the picture in each sample grows by a tenth per column, from 0.5 to 0.9 of 200.
    // Cutting the fraction explains 119 in place of 120, where the float result falls just short.
    const int first[] = {100, 119, 139, 159, 179};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(bitmap.GetPixel(x, row) & 0xFF, first[x]) << x;
    // At the right end the share falls again, from 0.9 to 0.6. It does not reach 0.5, so the two
    // ends are not mirror images.
    const int last[] = {180, 160, 140, 120};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bitmap.GetPixel(996 + i, row) & 0xFF, last[i]) << i;
    EXPECT_EQ(bitmap.GetPixel(500, row), RGBColor(200, 0, 0));
}

TEST_P(ResamplePaths, CheckerboardReducedByThreeIsGrey)
{
    TBitmapEx bitmap;
    bitmap.SetPixelFormat(GetParam().format);
    bitmap.SetWidth(30);
    bitmap.SetHeight(30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            bitmap.SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
    Run(bitmap, 10, 10, false);
    // Samples three pixels wide that start half a pixel early weigh four pixels 0.5, 1, 1, 0.5, an
    // equal share of black and white: 127.5, cut to 127. Plain 3x3 blocks would give 113 or 141
    // instead. Row 0 and column 0 are left out because of the darkened edges.
    for (int y = 1; y < 10; ++y)
        for (int x = 1; x < 10; ++x)
            EXPECT_EQ(bitmap.GetPixel(x, y), RGBColor(127, 127, 127)) << x << "," << y;
}

TEST_P(ResamplePaths, SixteenRowsReportEightPercentagesThenDone)
{
    TBitmapEx bitmap;
    Make(bitmap, 3, 16, clWhite);
    std::vector<std::string> texts;
    bitmap.OnProgress = [&](const std::string& t) { texts.push_back(t); };
    Run(bitmap, 3, 16, false);
    // Rows 8 to 15 of the sixteen report, each with its number over the height, cut to a whole
    // percentage: 8 / 16 is 50 and 15 / 16 = 93.75 is 93. The closing text comes last.
    const std::vector<std::string> expected = {
        "線形補完処理中 50 %", "線形補完処理中 56 %", "線形補完処理中 62 %", "線形補完処理中 68 %",
        "線形補完処理中 75 %", "線形補完処理中 81 %", "線形補完処理中 87 %", "線形補完処理中 93 %", "完了"};
    EXPECT_EQ(texts, expected);
}

TEST_P(ResamplePaths, WithoutKeepAspectTakesTheGivenSize)
{
    TBitmapEx bitmap;
    Make(bitmap, 100, 50, RGBColor(1, 2, 3));
    // Keeping the aspect would leave the picture at 100x50. The pixel checked lies far from the
    // darkened edges, so its colour must come through exactly.
    Run(bitmap, 100, 100, false);
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 100);
    EXPECT_EQ(bitmap.GetPixel(50, 50), RGBColor(1, 2, 3));
}

TEST_P(ResamplePaths, FailuresRaiseTheirMessagesAndSendNoDone)
{
    struct Case {
        int w, h;
        std::string message;
    };
    // The two thin pictures have a side that the fit cuts to 0, as 1 * 1920 / 2000 = 0.96, and
    // fail with the floating-point message. The empty bitmap gives the integer division message,
    // the same one FitSize raises for a zero size.
    for (const Case& c : {Case{1, 2000, "0 による浮動小数点数除算"}, Case{2000, 1, "0 による浮動小数点数除算"},
                          Case{0, 0, "ゼロによる除算"}}) {
        TBitmapEx bitmap;
        Make(bitmap, c.w, c.h, clWhite);
        std::vector<std::string> texts;
        bitmap.OnProgress = [&](const std::string& t) { texts.push_back(t); };
        try {
            Run(bitmap, 1920, 1080, true);
            ADD_FAILURE() << c.w << "x" << c.h << " raised nothing";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.w << "x" << c.h;
        }
        // A failed run must send neither a percentage nor the closing text, so a listener never
        // takes it for finished.
        EXPECT_TRUE(texts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ResamplePaths,
                         ::testing::Values(PathCase{"FastDevice", ResampleBitmap, TPixelFormat::pfDevice},
                                           PathCase{"LiteralDevice", ResampleBitmapLiteral, TPixelFormat::pfDevice},
                                           PathCase{"Fast24", ResampleBitmap, TPixelFormat::pf24bit},
                                           PathCase{"Literal24", ResampleBitmapLiteral, TPixelFormat::pf24bit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResampleProgress, ReportsEightRowsOfEverySixteen)
{
    TBitmapEx bitmap;
    FillBitmap(bitmap, 2, 1080, clWhite);
    std::vector<std::string> texts;
    bitmap.OnProgress = [&](const std::string& t) { texts.push_back(t); };
    ResampleBitmap(bitmap, 2, 1080, false);
    // 1080 rows hold 67 full groups of sixteen with eight reports each, 536 in all. The last eight
    // rows are the silent half of a group, and the closing text makes 537. The last row to report
    // is 1071, at 99 %.
    ASSERT_EQ(texts.size(), 537u);
    EXPECT_EQ(texts[texts.size() - 2], "線形補完処理中 99 %");
    EXPECT_EQ(ResampleProgressText(540, 1080), "線形補完処理中 50 %");
}

// Source size, target size, whether to keep the aspect, and the bitmap format.
struct FastCase {
    int sw, sh, tw, th;
    bool keep;
    TPixelFormat format;
};

class FastEqualsLiteral : public ::testing::TestWithParam<FastCase> {};

// In every set of loops the processor has.
TEST_P(FastEqualsLiteral, SameBytes)
{
    const FastCase& c = GetParam();
    TBitmapEx source;
    source.SetPixelFormat(c.format);
    // The seed is worked out from the case, so a failing picture can be made again.
    LoadImage(source, testpictures::Noise(c.sw, c.sh, static_cast<uint32_t>(c.sw * 31 + c.th)));
    TBitmapEx literal;
    // The resampler changes the bitmap it is given, so every run starts from a fresh copy of the
    // source.
    literal.Assign(source);
    std::vector<std::string> literalTexts;
    literal.OnProgress = [&](const std::string& t) { literalTexts.push_back(t); };
    // Run once, before any limit on the loops is set; each set of loops is then held against this
    // one result.
    ResampleBitmapLiteral(literal, c.tw, c.th, c.keep);
    for (TLoops loops : AvailableLoops()) {
        SCOPED_TRACE(static_cast<int>(loops));
        const TLoopsLimit limit(loops);
        TBitmapEx fast;
        fast.Assign(source);
        std::vector<std::string> fastTexts;
        fast.OnProgress = [&](const std::string& t) { fastTexts.push_back(t); };
        ResampleBitmap(fast, c.tw, c.th, c.keep);
        // A wrong size ends the test here, before the pixels are compared.
        ASSERT_EQ(fast.Width(), literal.Width());
        ASSERT_EQ(fast.Height(), literal.Height());
        EXPECT_EQ(fast.Image(), literal.Image());
        // The progress texts must agree too, in number and order, not just the pixels.
        EXPECT_EQ(fastTexts, literalTexts);
    }
}

// Reductions and enlargements with and without the aspect kept, a single source pixel, and a flat
// strip whose fitted height is only 14 rows.
INSTANTIATE_TEST_SUITE_P(
    Random, FastEqualsLiteral,
    ::testing::Values(FastCase{600, 400, 192, 108, true, TPixelFormat::pfDevice},
                      FastCase{97, 61, 1920, 1080, true, TPixelFormat::pfDevice},
                      FastCase{333, 200, 123, 457, false, TPixelFormat::pfDevice},
                      FastCase{1, 1, 50, 30, false, TPixelFormat::pfDevice},
                      FastCase{300, 7, 640, 480, true, TPixelFormat::pfDevice},
                      FastCase{250, 170, 77, 55, true, TPixelFormat::pf24bit},
                      FastCase{31, 47, 200, 300, false, TPixelFormat::pf24bit}));

TEST(ResampleFormats, ShallowDisplaysTakeTheLiteralPathAndKeepTheirFormat)
{
    for (int depth : {16, 8}) {
        SetDisplayDepthOverride(depth);
        TBitmapEx bitmap;
        // The override is needed only while the bitmap is constructed. It is lifted at once, and
        // the bitmap must keep the shallow depth through the filling and the resampling.
        SetDisplayDepthOverride(0);
        FillBitmap(bitmap, 4, 4, clWhite);
        ResampleBitmap(bitmap, 8, 8, true);
        EXPECT_EQ(bitmap.BitsPerPixel(), depth);
        // Away from the top row and left column, which an enlargement darkens.
        EXPECT_EQ(bitmap.GetPixel(5, 5), clWhite) << depth;
    }
}

}  // namespace

}  // namespace minateru
