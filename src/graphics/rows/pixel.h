// SPDX-License-Identifier: GPL-2.0-or-later
// The one pixel word of every row that goes from a reader to a scaler, a renderer
// or a writer: QImage::Format_RGB32's, so a decoded image's rows pass as they are.
#pragma once

#include <cstdint>

namespace minateru {

// 0xFFRRGGBB: blue, green, red, then 0xFF in memory on a little-endian machine.
using TPixel = uint32_t;

inline constexpr TPixel kOpaque = 0xFF000000u;

// The pixel of a colour given as 0xRRGGBB (any top byte is dropped).
constexpr TPixel OpaquePixel(uint32_t rgb)
{
    return kOpaque | (rgb & 0xFFFFFFu);
}

}  // namespace minateru
