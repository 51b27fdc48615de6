// SPDX-License-Identifier: GPL-2.0-or-later
// Transparency composed over black, the colour of the wallpaper's bars, for the
// kinds that carry it beyond the form's five: what the preview shows and what every
// style composes is the same opaque picture.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace minateru {

// One pixel (0xAARRGGBB, not premultiplied) as drawn over black, opaque.
inline std::uint32_t OverBlack(QRgb pixel)
{
    return qPremultiply(pixel) | 0xFF000000u;
}

// The image as drawn over black, as Format_RGB32; in place where it is 32-bit and
// nobody else holds it.
QImage OverBlack(QImage image);

}  // namespace minateru
