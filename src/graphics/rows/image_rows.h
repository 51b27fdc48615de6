// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of a picture in memory: an image's own, or an image with transparency
// drawn over white as its rows are asked for.
#pragma once

#include "graphics/rows/row_source.h"

#include <QImage>

namespace minateru {

// The rows of an image of Format_RGB32, which must outlive them.
inline TMemoryRows ImageRows(const QImage& image)
{
    return TMemoryRows(reinterpret_cast<const TPixel*>(image.constBits()), image.width(), image.height(),
                       static_cast<std::size_t>(image.bytesPerLine()) / sizeof(TPixel));
}

// The rows of an image with transparency as drawn over white, made a band at a time
// as they are asked for, so that no flattened copy of the whole picture is held. A
// new band starts at the row before the one asked for, which may still be in use.
class TRowsOverWhite : public TForwardRows {
public:
    explicit TRowsOverWhite(const QImage& source) : source_(source) {}
    int Width() const override { return source_.width(); }
    int Height() const override { return source_.height(); }
    const TPixel* Row(int y) override;

private:
    static constexpr int BandRows = 64;
    const QImage& source_;
    QImage band_;
    int first_ = 0;
};

}  // namespace minateru
