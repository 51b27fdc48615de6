// SPDX-License-Identifier: GPL-2.0-or-later
// Rows made from a picture in memory as they are asked for.
#include "graphics/rows/image_rows.h"

#include "platform/core/errors.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace minateru {

// Serves rows out of a band that is redrawn over white only when the row asked for lies outside
// it, so reading downwards costs one drawing for many rows.
const TPixel* TRowsOverWhite::Row(int y)
{
    if (band_.isNull() || y < first_ || y >= first_ + band_.height()) {
        first_ = std::max(0, y - 1);
        // The last band may be shorter: of 100 rows, asking for 64 starts at 63 and leaves 37.
        const int rows = std::min(BandRows, source_.height() - first_);
        if (band_.height() != rows)
            band_ = QImage(source_.width(), rows, QImage::Format_RGB32);
        if (band_.isNull())
            throw EOutOfMemory(std::string(Msg::OutOfMemory));
        band_.fill(0xFFFFFFFFu);
        QPainter painter(&band_);
        painter.drawImage(0, -first_, source_);
    }
    return reinterpret_cast<const TPixel*>(band_.constScanLine(y - first_));
}

}  // namespace minateru
