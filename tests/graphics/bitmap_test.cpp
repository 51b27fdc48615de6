// SPDX-License-Identifier: GPL-2.0-or-later
// The bitmap's rules: a new bitmap, one-side resizes keeping the top-left pixels,
// independent copies, the 24-bit conversion, the device depths' precision, and
// drawing a graphic at a point.
#include "graphics/bitmap/bitmap.h"

#include "graphics/display/display.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// Checks the bitmap's rules through its public calls: size and pixel format are set independently,
// pixels exist once both sides are above zero, and content is kept wherever old and new sizes
// overlap. Several tests run for the device format and for 24 bits alike. Copying, drawing and
// resizing are checked by what a later change may and may not affect, since pixel memory can be
// shared between pictures. The display depth is global and is taken up when a bitmap is made.
TEST(Bitmap, NewBitmapIsEmptyInTheDeviceFormat)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    EXPECT_TRUE(bitmap.Image().isNull());
}

TEST(Bitmap, ResizeKeepsTopLeftAndFillsWhite)
{
    for (TPixelFormat format : {TPixelFormat::pfDevice, TPixelFormat::pf24bit}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(format);
        bitmap.SetWidth(3);
        EXPECT_TRUE(bitmap.Image().isNull()) << "no pixels while the height is 0";
        bitmap.SetHeight(2);
        EXPECT_EQ(bitmap.GetPixel(2, 1), clWhite);
        bitmap.SetPixel(0, 0, RGBColor(1, 2, 3));
        bitmap.SetPixel(2, 1, RGBColor(4, 5, 6));
        bitmap.SetWidth(5);
        EXPECT_EQ(bitmap.GetPixel(0, 0), RGBColor(1, 2, 3));
        EXPECT_EQ(bitmap.GetPixel(2, 1), RGBColor(4, 5, 6));
        EXPECT_EQ(bitmap.GetPixel(4, 1), clWhite);
        bitmap.SetHeight(1);
        // Row 1 was cut by the height of 1, so growing to 4 brings it back white and not with its
        // old colour.
        bitmap.SetHeight(4);
        EXPECT_EQ(bitmap.GetPixel(0, 0), RGBColor(1, 2, 3));
        EXPECT_EQ(bitmap.GetPixel(2, 1), clWhite) << "the cut row is gone";
        // The same value changes nothing, not even the pixel memory.
        const uint8_t* bits = bitmap.Image().constBits();
        // Compared through constBits, which does not detach the picture; the plain bits call could
        // itself move the pixels.
        bitmap.SetWidth(5);
        bitmap.SetHeight(4);
        EXPECT_EQ(bitmap.Image().constBits(), bits);
        // A side of 0 drops every pixel.
        bitmap.SetWidth(0);
        // The height is still 4, so pixels exist again at once, but they are new and white.
        bitmap.SetWidth(5);
        EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
        EXPECT_EQ(bitmap.PixelFormat(), format);
    }
}

TEST(Bitmap, NegativeSizeIsRefused)
{
    TBitmap bitmap;
    EXPECT_THROW(bitmap.SetWidth(-1), EInvalidGraphic);
    // The refused value was not stored before the throw.
    EXPECT_EQ(bitmap.Width(), 0);
}

TEST(Bitmap, AssignIsAnIndependentCopy)
{
    TBitmap a, b;
    a.SetPixelFormat(TPixelFormat::pf24bit);
    a.SetWidth(2);
    a.SetHeight(2);
    a.SetPixel(1, 1, RGBColor(7, 8, 9));
    // The copy is followed by three kinds of change to the source: one pixel, a raw byte and the
    // size. None may reach the copy.
    b.Assign(a);
    a.SetPixel(1, 1, clBlack);
    // Writes past SetPixel straight into the row. Were the memory still shared, the first byte of
    // pixel (0,0) in the copy would change and it would no longer be white.
    a.ScanLine(0)[0] = 0;
    a.SetWidth(10);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(b.GetPixel(1, 1), RGBColor(7, 8, 9));
    EXPECT_EQ(b.GetPixel(0, 0), clWhite);
}

TEST(Bitmap, ConversionTo24BitsKeepsThePixels)
{
    TBitmap bitmap;
    bitmap.SetWidth(3);
    bitmap.SetHeight(2);
    bitmap.SetPixel(2, 1, RGBColor(10, 20, 30));
    // The pixels were written in the 32-bit device format, so this converts existing content and
    // does not just label an empty bitmap.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    const uint8_t* row = bitmap.ScanLine(1);
    // Pixel 2 starts at byte 2 * 3 = 6, and its bytes are stored blue, green, red: 30, 20, 10.
    EXPECT_EQ((std::vector<int>{row[6], row[7], row[8]}), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
}

TEST(Bitmap, ShallowDisplaysHoldColoursAtTheirPrecision)
{
    struct Case {
        int displayDepth, bits;
        TColor written, read;
    };
    // Depths 15 and 16 both take 16 bits a pixel, and the values read back fit five bits a colour:
    // 13 / 8 = 1 comes back as 8, and 100 / 8 = 12 as 12 * 8 + 3 = 99. The shallower depths give
    // back a palette colour near the one written, such as mid grey for (120, 130, 125).
    for (const Case& c : {Case{16, 16, RGBColor(13, 100, 255), RGBColor(8, 99, 255)},
                          Case{15, 16, RGBColor(255, 0, 0), RGBColor(255, 0, 0)},
                          Case{8, 8, RGBColor(250, 2, 3), RGBColor(255, 0, 0)},
                          Case{4, 4, RGBColor(120, 130, 125), RGBColor(128, 128, 128)},
                          Case{1, 1, RGBColor(200, 200, 200), clWhite}}) {
        SetDisplayDepthOverride(c.displayDepth);
        TBitmap bitmap;
        // Cleared right after the constructor: the bitmap keeps the depth it was made with, and a
        // failed check further down cannot leave the override on.
        SetDisplayDepthOverride(0);
        EXPECT_EQ(bitmap.BitsPerPixel(), c.bits);
        bitmap.SetWidth(2);
        bitmap.SetHeight(2);
        EXPECT_EQ(bitmap.GetPixel(1, 1), clWhite) << c.displayDepth;
        bitmap.SetPixel(0, 0, c.written);
        EXPECT_EQ(bitmap.GetPixel(0, 0), c.read) << c.displayDepth;
        bitmap.SetWidth(3);
        // A resize moves the stored pixels over without changing them a second time, and fills the
        // new column with white at this depth too.
        EXPECT_EQ(bitmap.GetPixel(0, 0), c.read) << c.displayDepth;
        EXPECT_EQ(bitmap.GetPixel(2, 1), clWhite) << c.displayDepth;
    }
}

TEST(Bitmap, DrawPlacesTheGraphicAtThePoint)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    const TImageGraphic graphic(image);
    for (TPixelFormat format : {TPixelFormat::pfDevice, TPixelFormat::pf24bit}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(format);
        bitmap.SetWidth(3);
        bitmap.SetHeight(3);
        // Of the 2x2 graphic just its left column fits, in column 2 at rows 1 and 2.
        bitmap.Draw(2, 1, &graphic);  // clipped at the right edge
        EXPECT_EQ(bitmap.GetPixel(2, 1), RGBColor(0, 0, 255));
        EXPECT_EQ(bitmap.GetPixel(2, 2), RGBColor(0, 0, 255));
        EXPECT_EQ(bitmap.GetPixel(1, 1), clWhite);
        EXPECT_EQ(bitmap.GetPixel(2, 0), clWhite);
        // A null graphic and, below, one without pixels both draw nothing and raise no error.
        bitmap.Draw(0, 0, nullptr);
        const TImageGraphic empty{QImage()};
        bitmap.Draw(0, 0, &empty);
        EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
    }
}

TEST(Bitmap, DrawComposesTransparentGraphicsOverTheContent)
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    // Transparent black: if alpha were ignored, this pixel would turn black and not stay white.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    const TImageGraphic graphic(image);
    TBitmap bitmap;
    bitmap.SetWidth(2);
    bitmap.SetHeight(1);
    bitmap.Draw(0, 0, &graphic);
    EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
    EXPECT_EQ(bitmap.GetPixel(1, 0), RGBColor(255, 0, 0));
}

TEST(Bitmap, DrawingAWholePictureSharesItUntilWritten)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(9, 9, 9));
    const TImageGraphic graphic(image);
    TBitmap bitmap;
    bitmap.SetWidth(4);
    bitmap.SetHeight(4);
    bitmap.Draw(0, 0, &graphic);
    // The picture is opaque and covers the bitmap exactly in the same format, so the pixels are
    // shared, not copied; equal addresses show it.
    EXPECT_EQ(bitmap.Image().constBits(), graphic.FullImage().constBits());
    // The write has to give the bitmap its own pixels first, or the graphic would change with it.
    bitmap.SetPixel(0, 0, clBlack);
    EXPECT_EQ(graphic.FullImage().pixel(0, 0), qRgb(9, 9, 9));
}

}  // namespace

}  // namespace minateru
