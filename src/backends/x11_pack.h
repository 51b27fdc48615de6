// SPDX-License-Identifier: GPL-2.0-or-later
// Turning rows of pixels into an X image of the screen's visual, at memory speed:
// the bytes are those XPutPixel would write, pixel by pixel.
#pragma once

#include "graphics/rows/pixel.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace minateru {

// True when the image's pixels are the rows' own words in this machine's byte order
// (red, green and blue where the pixel word has them), so a row can be rendered
// straight into it.
bool DirectPixelLayout(const XImage* image, const Visual* visual);

// Every row of pixels (stride pixels apart, image->width × image->height) into image.
void PackWallpaperRows(const TPixel* pixels, std::size_t stride, XImage* image, const Visual* visual);

}  // namespace minateru
