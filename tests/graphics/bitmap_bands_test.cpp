// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing through 32 bits a band of rows at a time, and a transparent picture's
// stretch flattened over white a band at a time: held to the whole-canvas way they
// replace, byte for byte, so that no picture-sized copy is needed for the same result.
#include "graphics/bitmap/bitmap.h"

#include "graphics/bitmap/palette.h"
#include "graphics/display/display.h"
#include "graphics/stretch/stretch.h"
#include "support/test_pictures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>

namespace minateru {
namespace {

// A picture with transparent, half-transparent and opaque parts.
QImage Transparent(int w, int h)
{
    // Alpha is kept apart from the colours in this format, so it can be replaced without scaling
    // them.
    QImage image = testpictures::Noise(w, h, 3).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Alpha climbs with x and y and wraps at 256: pixel (0,0) gets 0, and pixel (36,1)
            // gets 252 + 3 = 255, fully opaque.
            image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), (x * 7 + y * 3) % 256));
        }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool SameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Counts the bytes that hold pixels, rounded up: 150 pixels of 1 bit need 19 bytes. Scan lines
    // are padded to a multiple of four, and the padding may differ between equal pictures, so it
    // is not compared.
    const int bytes = (a.width() * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(bytes)) != 0)
            return false;
    return true;
}

class BandedDraw : public ::testing::TestWithParam<int> {
protected:
    // Has to come before a bitmap is made, because a new bitmap takes its device depth from the
    // display.
    void SetUp() override { SetDisplayDepthOverride(GetParam()); }
    // The override is global, so it is cleared here or it would change the bitmaps of later tests.
    void TearDown() override { SetDisplayDepthOverride(0); }
};

TEST_P(BandedDraw, GivesTheBytesOfOneCanvas)
{
    const struct {
        QImage picture;
        int x, y;
    } cases[] = {
        {testpictures::Noise(150, 200, 1), 0, 0},
        {Transparent(150, 200), 0, 0},
        {Transparent(90, 130), 17, 70},
        {testpictures::Noise(40, 300, 2), -5, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        TBitmap bitmap;
        bitmap.SetWidth(150);
        bitmap.SetHeight(200);
        // The whole-canvas way: the white bitmap through 32 bits, drawn on, converted back.
        QImage canvas = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        {
            // The inner scope ends the painter before the canvas is converted.
            QPainter painter(&canvas);
            painter.drawImage(c.x, c.y, c.picture);
        }
        const QImage::Format format = bitmap.Image().format();
        // An indexed result depends on the palette and the dithering as well as on the pixels, so
        // both are given here; the bands have to arrive at the same choices.
        const QImage expected = format == QImage::Format_Indexed8
                                    ? canvas.convertToFormat(format, DevicePalette(bitmap.DeviceDepth()),
                                                             Qt::ThresholdDither)
                                    : canvas.convertToFormat(format);
        const TImageGraphic graphic(c.picture);
        bitmap.Draw(c.x, c.y, &graphic);
        EXPECT_TRUE(SameBytes(bitmap.Image(), expected));
    }
}

// The depth is the parameter, so the fixture sets and clears the override around each one.
INSTANTIATE_TEST_SUITE_P(Depths, BandedDraw, ::testing::Values(16, 8, 4, 1, 32));

TEST(BandedStretch, TransparentPictureGivesTheBytesOfOneFlatCopy)
{
    // Together with the targets these sizes cover shrinking, enlarging and a mix: 300x517 to
    // 640x480 grows in width and shrinks in height.
    for (const QSize size : {QSize(300, 517), QSize(64, 65), QSize(7, 3)}) {
        const QImage picture = Transparent(size.width(), size.height());
        QImage flat(picture.size(), QImage::Format_RGB32);
        // Opaque white, so that the transparent parts of the picture show white once it is drawn
        // on top.
        flat.fill(0xFFFFFFFFu);
        {
            QPainter painter(&flat);
            painter.drawImage(0, 0, picture);
        }
        for (const QSize target : {QSize(120, 200), QSize(640, 480)}) {
            TBitmap bitmap;
            bitmap.SetWidth(target.width());
            bitmap.SetHeight(target.height());
            // Set before the stretch, so the result is in 24 bits and can be compared with the
            // BGR888 picture below; SameBytes also demands equal formats.
            bitmap.SetPixelFormat(TPixelFormat::pf24bit);
            const TImageGraphic graphic(picture);
            bitmap.StretchDraw(QRect(QPoint(0, 0), target), &graphic);
            EXPECT_TRUE(SameBytes(bitmap.Image(),
                                  AreaAverageStretch(flat, target.width(), target.height(), QImage::Format_BGR888)))
                << size.width() << "x" << size.height() << " to " << target.width() << "x" << target.height();
        }
    }
}

}  // namespace
}  // namespace minateru
