// The area-average stretch: exact means with fractional edge coverage, one colour
// kept exactly at any size, and agreement with a direct average on random pictures.
#include "graphics/stretch.h"

#include "graphics/bitmap.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QImage Row(std::initializer_list<int> greys)
{
    QImage image(static_cast<int>(greys.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (int g : greys)
        image.setPixel(x++, 0, qRgb(g, g, g));
    return image;
}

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
        const double fx = double(source.width()) / size.width(), fy = double(source.height()) / size.height();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                double sum[3] = {0, 0, 0};
                for (int j = 0; j < source.height(); ++j)
                    for (int i = 0; i < source.width(); ++i) {
                        const double ox = std::max(0.0, std::min(i + 1.0, (x + 1) * fx) - std::max(double(i), x * fx));
                        const double oy = std::max(0.0, std::min(j + 1.0, (y + 1) * fy) - std::max(double(j), y * fy));
                        const QRgb p = source.pixel(i, j);
                        sum[0] += ox * oy * qRed(p);
                        sum[1] += ox * oy * qGreen(p);
                        sum[2] += ox * oy * qBlue(p);
                    }
                const QRgb got = out.pixel(x, y);
                const int channels[3] = {qRed(got), qGreen(got), qBlue(got)};
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(channels[k], sum[k] / (fx * fy), 0.5 + 1e-6) << x << "," << y;
            }
    }
}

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
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.GetPixel(1, 1), clBlack);
    EXPECT_EQ(bitmap.GetPixel(2, 0), clWhite);
    // A part of the bitmap only.
    TBitmap device;
    device.SetWidth(4);
    device.SetHeight(2);
    device.StretchDraw(QRect(2, 0, 2, 2), &graphic);
    EXPECT_EQ(device.GetPixel(1, 0), clWhite);
    EXPECT_EQ(device.GetPixel(2, 0), clBlack);
}

}  // namespace
