// SPDX-License-Identifier: GPL-2.0-or-later
// The platform bitmap: a picture of its own pixels, in the display's device format
// or 24 bits per pixel, with the resize, copy, pixel and drawing rules callers rely on.
#pragma once

#include "graphics/bitmap/colors.h"
#include "graphics/picture/graphic.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace minateru {

enum class TPixelFormat { pfDevice, pf24bit };

class TBitmap {
public:
    // 0 × 0, no pixels, in the device format of the display's depth at this moment.
    TBitmap();
    virtual ~TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // One side at a time: the old pixels stay at the top-left and the rest is white;
    // the same value changes nothing. While either side is 0 there are no pixels.
    void SetWidth(int width);
    void SetHeight(int height);
    // A new all-white image of that size, for callers that overwrite every pixel.
    void SetSizeWhite(int width, int height);

    // An independent copy of the other's size, pixel format and pixels.
    void Assign(const TBitmap& other);

    TPixelFormat PixelFormat() const { return format_; }
    // Keeps the pixels (at the new format's precision).
    void SetPixelFormat(TPixelFormat format);
    // 24 for pf24bit; the device depth otherwise (32, 16, 8, 4 or 1).
    int BitsPerPixel() const;
    // The device depth this bitmap was made with.
    int DeviceDepth() const { return deviceDepth_; }
    // True when the pixels are 32-bit words (blue, green, red, unused).
    bool IsDevice32() const { return format_ == TPixelFormat::pfDevice && deviceDepth_ == 32; }

    // Row y from the top, writable in place: 3 bytes a pixel (blue, green, red) at
    // 24 bits, 4 at 32 bits, 2 (5-5-5) at 16, one palette index at 8 bits or fewer.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;

    // The per-pixel read and write of the drawing surface; no bounds test (callers
    // stay inside). Writes are held at the format's precision.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The graphic at its own size, its top-left corner at (x, y); nothing for an
    // absent or empty graphic. Transparent parts keep what is below.
    void Draw(int x, int y, const TGraphic* graphic);
    // The graphic scaled to fill the rectangle, each target pixel the mean of the
    // picture area that maps onto it.
    void StretchDraw(const QRect& rect, const TGraphic* graphic);

    // The pixels; a null image while there are none. Its colour table holds the
    // palette at 8 bits or fewer.
    const QImage& Image() const
    {
        Materialize();
        return image_;
    }

private:
    QImage::Format StorageFormat() const;
    void Resize(int width, int height, bool keep);
    void PaintImage(int x, int y, const QImage& source);
    void SetStorage(QImage image);
    QImage InStorageFormat(QImage image) const;
    bool HasPixels() const { return white_ || !image_.isNull(); }
    // Makes the pixels of an all-white image that has not been needed yet.
    void Materialize() const
    {
        if (white_)
            AllocateWhite();
    }
    void AllocateWhite() const;
    void FillWhite(uint8_t* pixels, int count) const;

    int width_ = 0;
    int height_ = 0;
    int deviceDepth_ = 32;
    TPixelFormat format_ = TPixelFormat::pfDevice;
    // A new image is only white until something reads or draws into it, so its
    // memory is not filled at all when a whole picture replaces it first.
    mutable bool white_ = false;
    mutable QImage image_;
};

}  // namespace minateru
