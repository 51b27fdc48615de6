// SPDX-License-Identifier: GPL-2.0-or-later
// The wallpaper rendered over a whole screen as a BMP file, for desktops that draw
// one file over all their monitors: given the picture already placed on each one,
// they show it the same in any way they have of drawing a screen-sized file.
#pragma once

#include "backends/render.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace minateru {

// A 24-bit BMP of width × height, each area showing the picture in mode and
// background elsewhere, handed to write a band of rows at a time in the file's order;
// false when the size is beyond the format or write fails.
bool WriteScreenBmp(const TRandomRows& picture, TWallpaperMode mode, int width, int height,
                    const std::vector<TScreenArea>& areas, TPixel background,
                    const std::function<bool(const char* data, std::size_t size)>& write);
// The same with each area showing its own picture in its own mode.
bool WriteScreenBmp(const std::vector<TAreaPicture>& areas, int width, int height, TPixel background,
                    const std::function<bool(const char* data, std::size_t size)>& write);

}  // namespace minateru
