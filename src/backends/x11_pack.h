// SPDX-License-Identifier: GPL-2.0-or-later
// Turning 0x00RRGGBB rows into an X image of the screen's visual, at memory speed:
// the bytes are those XPutPixel would write, pixel by pixel.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace minateru {

// True when the image's pixels are 0x00RRGGBB words in this machine's byte order,
// so a row can be rendered straight into it.
bool DirectPixelLayout(const XImage* image, const Visual* visual);

// Every row of pixels (stride pixels apart, image->width × image->height) into image.
void PackWallpaperRows(const uint32_t* pixels, std::size_t stride, XImage* image, const Visual* visual);

}  // namespace minateru
