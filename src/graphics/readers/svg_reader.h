// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG picture: a document that Qt's SVG renderer draws at the size each use
// needs, so a picture fitted to the screen is drawn at the screen's size, not
// enlarged from a small one.
#pragma once

#include "graphics/picture/graphic.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <string_view>

namespace minateru {

// Where the document's view box goes in a picture of its size: its preserveAspect-
// Ratio, read into the alignment on each axis (0 start, 1 middle, 2 end) and meet or
// slice; stretched when none.
struct TSVGAspect {
    bool none = false;
    int alignX = 1;
    int alignY = 1;
    bool slice = false;
};

// The size an SVG document gives itself: its width and height in CSS pixels (96 an
// inch), a side it leaves out or gives in percent taken from the other through the
// view box, else from the screen; its view box (its own size in user units when it
// has none) and how that is placed.
struct TSVGLayout {
    int width = 0;
    int height = 0;
    QRectF viewBox;
    TSVGAspect aspect;
};

// The root element's layout; false when the root is no <svg> element.
bool ReadSVGLayout(std::string_view svg, int screenWidth, int screenHeight, TSVGLayout& layout);

// The rectangle the view box is drawn into in a picture of the layout's size.
QRectF ViewBoxPlacement(const TSVGLayout& layout);

class TSVGImage : public TGraphic {
public:
    // Keeps the document without the parts that refer outside it (Qt's renderer would
    // load them), reads its size (an SVG without one gets the screen's) and has it
    // parsed and drawn small once in a child, so that a document the renderer refuses
    // or cannot draw within the limits is refused here. Raises EInvalidGraphic ("SVG
    // イメージは有効ではありません").
    void Load(std::string_view data);

    int Width() const override { return layout_.width; }
    int Height() const override { return layout_.height; }
    // Drawn at its own size on first use and kept.
    const QImage& FullImage() const override;
    // Drawn at the size asked; the last one is kept.
    QImage PreviewImage(int width, int height) const override;
    bool Scalable() const override { return true; }
    // Drawn at width × height over black in a child, its view box placed as the
    // document says; EInvalidGraphic when that fails.
    QImage DrawnAt(int width, int height) const override;

private:
    QByteArray svg_;
    TSVGLayout layout_;
    mutable QImage full_;
    mutable QImage preview_;
};

// True when the file's first bytes can begin an SVG document: XML's first "<",
// after a byte order mark and blanks.
bool SVGHeaderValid(std::string_view head);

}  // namespace minateru
