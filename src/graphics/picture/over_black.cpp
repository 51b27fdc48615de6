// SPDX-License-Identifier: GPL-2.0-or-later
// An image flattened over black: premultiplied colour is the colour over black, so
// only the alpha byte changes.
#include "graphics/picture/over_black.h"

#include "platform/core/errors.h"

#include <string>

namespace minateru {

QImage OverBlack(QImage image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
    } else {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    return image;
}

}  // namespace minateru
