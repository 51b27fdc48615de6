// SPDX-License-Identifier: GPL-2.0-or-later
// The area-average stretch: exact means with fractional edge coverage, one colour
// kept exactly at any size, agreement with a direct average on random pictures, and
// the fast loops giving the bytes of the plain float form they replaced.
#include "graphics/stretch/stretch.h"

#include "graphics/bitmap/bitmap.h"
#include "support/loops.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace minateru {

namespace {

// A single-row picture with one grey pixel for each value, so that a stretch at height 1 shows the
// horizontal averaging alone.
QImage Row(std::initializer_list<int> greys)
{
    QImage image(static_cast<int>(greys.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (int g : greys)
        image.setPixel(x++, 0, qRgb(g, g, g));
    return image;
}

// Reads the red channel of the top row only. That is enough for grey sources; a difference in
// green or blue would pass unseen here, and the tests below that use colours cover it.
std::vector<int> Greys(const QImage& image)
{
    std::vector<int> out;
    for (int x = 0; x < image.width(); ++x)
        out.push_back(qRed(image.pixel(x, 0)));
    return out;
}

TEST(AreaAverage, OneDimensionalCases)
{
    struct Case {
        QImage source;
        int width;
        std::vector<int> expected;
    };
    // Each expected value is the mean over the source span a target pixel covers. Three pixels
    // into two gives spans of 1.5: (0 + 90 * 0.5) / 1.5 = 30 and (90 * 0.5 + 180) / 1.5 = 150. In
    // {0, 255} into three, the middle pixel takes equal parts of both, and 127.5 rounds up to 128.
    const Case cases[] = {
        {Row({0, 100, 200, 250}), 2, {50, 225}},
        {Row({0, 90, 180}), 2, {30, 150}},
        {Row({0, 255}), 3, {0, 128, 255}},
        {Row({40}), 4, {40, 40, 40, 40}},
        {Row({0, 30, 60, 90, 120, 150, 180}), 1, {90}},
    };
    for (const Case& c : cases)
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888})
            EXPECT_EQ(Greys(AreaAverageStretch(c.source, c.width, 1, format)), c.expected);
}

// Averaging equal values must give the value back, whatever fractional weights the size leads to.
// The three channels differ, so a swap of red and blue in the 24-bit output would fail too.
TEST(AreaAverage, OneColourStaysExact)
{
    QImage source(37, 23, QImage::Format_RGB32);
    source.fill(qRgb(201, 7, 99));
    for (QSize size : {QSize(5, 3), QSize(100, 71), QSize(37, 23), QSize(1, 1)}) {
        const QImage out = AreaAverageStretch(source, size.width(), size.height(), QImage::Format_BGR888);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), qRgb(201, 7, 99)) << size.width() << "x" << size.height();
    }
}

TEST(AreaAverage, MatchesADirectAverage)
{
    const QImage source = testpictures::Noise(29, 17, 3);
    for (QSize size : {QSize(11, 5), QSize(64, 40), QSize(29, 3)}) {
        const QImage out = AreaAverageStretch(source, size.width(), size.height(), QImage::Format_RGB32);
        // Source pixels per target pixel, as fractions: 29 columns into 11 give about 2.636, while
        // 29 into 64 give less than one.
        const double fx = double(source.width()) / size.width(), fy = double(source.height()) / size.height();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                double sum[3] = {0, 0, 0};
                for (int j = 0; j < source.height(); ++j)
                    for (int i = 0; i < source.width(); ++i) {
                        // The length that source pixel i shares with the span of target pixel x.
                        // With fx = 2.636, target 0 takes pixels 0 and 1 whole and 0.636 of pixel
                        // 2. The outer max turns the negative length of disjoint spans into 0;
                        // without it two negative lengths would multiply into a positive area.
                        const double ox = std::max(0.0, std::min(i + 1.0, (x + 1) * fx) - std::max(double(i), x * fx));
                        const double oy = std::max(0.0, std::min(j + 1.0, (y + 1) * fy) - std::max(double(j), y * fy));
                        const QRgb p = source.pixel(i, j);
                        sum[0] += ox * oy * qRed(p);
                        sum[1] += ox * oy * qGreen(p);
                        sum[2] += ox * oy * qBlue(p);
                    }
                const QRgb got = out.pixel(x, y);
                const int channels[3] = {qRed(got), qGreen(got), qBlue(got)};
                // The weights of one target pixel add up to fx * fy, so the division gives the
                // mean. Rounding to a whole value may move it by up to 0.5; the small extra allows
                // for floating-point error.
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(channels[k], sum[k] / (fx * fy), 0.5 + 1e-6) << x << "," << y;
            }
    }
}

// Two source pixels over four columns put every column wholly inside one of them, so the expected
// colours are pure black and white with no blend between.
TEST(AreaAverage, StretchDrawFillsTheBitmap)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    const TImageGraphic graphic(image);
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetWidth(4);
    bitmap.SetHeight(2);
    bitmap.StretchDraw(QRect(0, 0, 4, 2), &graphic);
    // Drawing must leave the pixel format that was set before it.
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.GetPixel(1, 1), clBlack);
    EXPECT_EQ(bitmap.GetPixel(2, 0), clWhite);
    // A part of the bitmap only.
    TBitmap device;
    device.SetWidth(4);
    device.SetHeight(2);
    // The rectangle covers columns 2 and 3, one for each source pixel. Column 1 lies outside it
    // and must keep the white of a newly sized bitmap.
    device.StretchDraw(QRect(2, 0, 2, 2), &graphic);
    EXPECT_EQ(device.GetPixel(1, 0), clWhite);
    EXPECT_EQ(device.GetPixel(2, 0), clBlack);
}

// The stretch as it was first written, one float multiply-add at a time: row pass,
// then the column pass over the reduced rows, then the rounding.
QImage ReferenceStretch(const QImage& source, int width, int height, QImage::Format format)
{
    const int sw = source.width(), sh = source.height();
    // Lists the source pixels under target pixel t with their weights, in units of 1/d source
    // pixel so that the bounds are exact integers. For s = 3, d = 2, t = 0 the span is 0 to 3,
    // giving pixel 0 weight 2 and pixel 1 weight 1. The weights add up to s. The last index comes
    // from end - 1, because end / d would reach index s, past the source, for the last target
    // pixel.
    auto overlaps = [](int64_t s, int64_t d, int64_t t) {
        std::vector<std::pair<int, float>> out;
        const int64_t start = t * s, end = (t + 1) * s;
        for (int64_t i = start / d; i <= (end - 1) / d; ++i)
            out.push_back({int(i), float(std::min(end, (i + 1) * d) - std::max(start, i * d))});
        return out;
    };
    std::vector<std::vector<float>> reduced(static_cast<std::size_t>(sh));
    for (int j = 0; j < sh; ++j)
        for (int t = 0; t < width; ++t) {
            float sum[3] = {0, 0, 0};
            // Terms are added from left to right, and the order counts: float addition is not
            // associative, and the results are compared to the byte.
            for (const auto& [i, w] : overlaps(sw, width, t)) {
                const QRgb p = source.pixel(i, j);
                sum[0] += w * float(qBlue(p));
                sum[1] += w * float(qGreen(p));
                sum[2] += w * float(qRed(p));
            }
            reduced[static_cast<std::size_t>(j)].insert(reduced[static_cast<std::size_t>(j)].end(), sum, sum + 3);
        }
    // Row weights add up to sw and column weights to sh, so each sum is the mean times sw * sh.
    // The quotient is formed in double and narrowed to float once.
    const float inverse = static_cast<float>(1.0 / (double(sw) * double(sh)));
    QImage result(width, height, format);
    result.fill(0);
    for (int y = 0; y < height; ++y) {
        std::vector<float> sums(static_cast<std::size_t>(width) * 3, 0.0f);
        for (const auto& [j, w] : overlaps(sh, height, y))
            for (std::size_t k = 0; k < sums.size(); ++k)
                sums[k] += reduced[static_cast<std::size_t>(j)][k] * w;
        for (int x = 0; x < width; ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                // Adding 0.5 before the cast cuts the fraction rounds halves up, as 127.5 to 128.
                // The clamp keeps the result within a byte.
                const float v = sums[static_cast<std::size_t>(3 * x + k)] * inverse + 0.5f;
                c[k] = v >= 255.0f ? 255 : v <= 0.0f ? 0 : int(v);
            }
            // The sums are held as blue, green, red, so the indices run backwards here.
            result.setPixel(x, y, qRgb(c[2], c[1], c[0]));
        }
    }
    return result;
}

// Rows compared as bytes, so that the padding of a 24-bit row does not count.
bool SameRows(const QImage& a, const QImage& b)
{
    // Checked first, since the byte count below is taken from one picture and used for both.
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Pixel bytes only: a 24-bit row 163 wide has 489 bytes of pixels, and QImage pads it to 492.
    const std::size_t bytes = static_cast<std::size_t>(a.width()) * (a.depth() / 8);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

TEST(AreaAverage, FastLoopsGiveTheBytesOfThePlainForm)
{
    struct Case {
        int sw, sh, w, h;
    };
    // Odd sizes both ways: reductions of ratio under 1, near 1 and large, enlargements,
    // a single target pixel, one-pixel sources, and widths that leave every tail of
    // the 8-pixel steps.
    const Case cases[] = {{601, 403, 163, 109}, {97, 61, 96, 60}, {1001, 7, 13, 3},   {37, 29, 71, 53},
                          {5, 3, 19, 11},       {3, 5, 1, 1},     {1, 1, 17, 9},      {255, 3, 9, 2},
                          {7, 1, 3, 1},         {2, 9, 11, 4},    {123, 45, 123, 45}, {513, 17, 31, 3}};
    // Each case gets noise from its own seed, and the fixed start makes a failure repeatable.
    uint32_t seed = 11;
    for (const Case& c : cases) {
        const QImage source = testpictures::Noise(c.sw, c.sh, seed++);
        for (QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
            const QImage expected = ReferenceStretch(source, c.w, c.h, format);
            for (TLoops loops : AvailableLoops()) {
                // A named object, so that it lives until the comparison below is done; an unnamed
                // temporary would be gone before the stretch ran.
                const TLoopsLimit limit(loops);
                EXPECT_TRUE(SameRows(AreaAverageStretch(source, c.w, c.h, format), expected))
                    << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h << " loops " << int(loops)
                    << (format == QImage::Format_BGR888 ? " 24-bit" : " 32-bit");
            }
        }
    }
}

TEST(AreaAverage, ExtremesRoundLikeThePlainForm)
{
    // All white and all black blocks, where rounding meets the clamp at 0 and 255.
    QImage source(211, 37, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, (x / 5 + y / 3) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // A reduction both ways with target pixels small enough to fall inside one block, an
    // enlargement, and a reduction of the width alone that mixes several blocks in each pixel.
    for (QSize size : {QSize(67, 13), QSize(300, 50), QSize(10, 37)})
        EXPECT_TRUE(SameRows(AreaAverageStretch(source, size.width(), size.height(), QImage::Format_BGR888),
                             ReferenceStretch(source, size.width(), size.height(), QImage::Format_BGR888)))
            << size.width() << "x" << size.height();
}

}  // namespace

}  // namespace minateru
