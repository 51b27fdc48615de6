// SPDX-License-Identifier: GPL-2.0-or-later
// A drawable picture of one kind (bitmap, icon, metafile, JPEG), the base of what a
// picture holds. Every kind hands out its pixels as a Qt image; drawing is done by
// the bitmap and the preview, not by the graphic.
#pragma once

#include "graphics/rows/row_source.h"

#include <QImage>

#include <memory>

namespace minateru {

class TGraphic {
public:
    virtual ~TGraphic() = default;

    // Size in pixels; 0 × 0 for an empty graphic (a zero-byte file).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }

    // The picture at its full size, as QImage::Format_RGB32, or
    // Format_ARGB32_Premultiplied where the kind has transparency (icons, metafiles).
    // Decoded on first use and kept; a fatal decode error raises the kind's error
    // (EJPEG for a JPEG), and later calls give what was decoded up to it.
    virtual const QImage& FullImage() const = 0;

    // An image for drawing at about width × height, which may be a cheaper reduced
    // decode (never smaller than asked, unless the picture is). The default is FullImage.
    virtual QImage PreviewImage(int width, int height) const
    {
        (void)width;
        (void)height;
        return FullImage();
    }

    // The picture's rows as they decode, for a composition that reads each row once
    // from the top; nullptr where FullImage is the way (the default).
    virtual std::unique_ptr<TForwardRows> Rows() const { return nullptr; }

    // True for a kind drawn from a description at any size (SVG), which the fit
    // styles draw at the fitted size rather than scale from its pixels.
    virtual bool Scalable() const { return false; }
    // A scalable picture drawn at width × height, as Format_RGB32.
    virtual QImage DrawnAt(int width, int height) const
    {
        (void)width;
        (void)height;
        return QImage();
    }
};

// A graphic that is an image already in memory (tests, and kinds decoded at load).
class TImageGraphic : public TGraphic {
public:
    explicit TImageGraphic(QImage image) : image_(std::move(image)) {}
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    const QImage& FullImage() const override { return image_; }

private:
    QImage image_;
};

}  // namespace minateru
