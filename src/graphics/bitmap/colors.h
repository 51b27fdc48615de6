// SPDX-License-Identifier: GPL-2.0-or-later
// Colours in the platform's 32-bit layout (red in bits 0-7, green 8-15, blue 16-23)
// and the system colours that negative values name.
#pragma once

#include <QColor>

#include <cstdint>

namespace minateru {

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// A system colour: the high bit set and the index of the colour in the low byte.
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}

// A negative value is replaced by that system colour's current RGB value; other
// values are returned unchanged.
TColor ColorToRGB(TColor color);

inline constexpr TColor RGBColor(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Between the platform's layout and Qt's 0xAARRGGBB, which keeps blue in the low byte.
inline constexpr TColor ColorFromQRgb(QRgb rgb)
{
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

inline constexpr QRgb QRgbFromColor(TColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace minateru
