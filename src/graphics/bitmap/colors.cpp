// SPDX-License-Identifier: GPL-2.0-or-later
// The system colours: the classic desktop scheme, since Linux desktops have no
// table of these to ask.
#include "graphics/bitmap/colors.h"

#include <array>

namespace minateru {

namespace {

// Indexed as the platform numbers them (scroll bar 0 ... menu bar 30).
constexpr std::array<TColor, 31> SystemColors = {
    RGBColor(212, 208, 200), RGBColor(58, 110, 165),  RGBColor(10, 36, 106),   RGBColor(128, 128, 128),
    RGBColor(212, 208, 200), RGBColor(255, 255, 255), RGBColor(0, 0, 0),       RGBColor(0, 0, 0),
    RGBColor(0, 0, 0),       RGBColor(255, 255, 255), RGBColor(212, 208, 200), RGBColor(212, 208, 200),
    RGBColor(128, 128, 128), RGBColor(10, 36, 106),   RGBColor(255, 255, 255), RGBColor(212, 208, 200),
    RGBColor(128, 128, 128), RGBColor(128, 128, 128), RGBColor(0, 0, 0),       RGBColor(212, 208, 200),
    RGBColor(255, 255, 255), RGBColor(64, 64, 64),    RGBColor(212, 208, 200), RGBColor(0, 0, 0),
    RGBColor(255, 255, 225), RGBColor(181, 181, 181), RGBColor(0, 0, 128),     RGBColor(166, 202, 240),
    RGBColor(192, 192, 192), RGBColor(49, 106, 197),  RGBColor(212, 208, 200),
};

}  // namespace

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color;
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
}

}  // namespace minateru
