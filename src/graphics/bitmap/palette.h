// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed palettes of the device formats of 8 bits and fewer, and the nearest
// palette entry for a colour.
#pragma once

#include <QList>
#include <QRgb>

namespace minateru {

// 2 entries at 1 bit, 16 at 4 bits, 256 at 8 bits.
const QList<QRgb>& DevicePalette(int depth);
int NearestPaletteIndex(const QList<QRgb>& palette, QRgb colour);

}  // namespace minateru
