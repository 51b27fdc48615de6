// SPDX-License-Identifier: GPL-2.0-or-later
// Device palettes: black and white; the 16 colours of the standard VGA set; and for
// 8 bits those 16, a 6 × 6 × 6 colour cube and a ramp of grays.
#include "graphics/bitmap/palette.h"

#include <limits>

namespace minateru {

namespace {

// Supplies the colour tables for indexed bitmaps and finds the entry closest to a colour.
// DevicePalette picks a table by depth, and NearestPaletteIndex searches whichever table it is
// given. The 16 colours also open the 256-entry table, so their indices are the same in both.
const QList<QRgb> VGA16 = {
    qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QList<QRgb> Make256()
{
    QList<QRgb> palette = VGA16;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.append(qRgb(r * 51, g * 51, b * 51));
    // The 16 colours and the cube's 216 make 232 entries, leaving 24 grays from 10 (255 / 25) to
    // 244 (24 * 255 / 25); black and white are already present.
    for (int i = 1; palette.size() < 256; ++i) {
        const int v = i * 255 / 25;
        palette.append(qRgb(v, v, v));
    }
    return palette;
}

}  // namespace

const QList<QRgb>& DevicePalette(int depth)
{
    static const QList<QRgb> mono = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    static const QList<QRgb> full = Make256();
    if (depth <= 1)
        return mono;
    if (depth <= 4)
        return VGA16;
    return full;
}

int NearestPaletteIndex(const QList<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of equal entries, so white in the full table gives
        // 15, not the cube's 231. An empty palette gives 0.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace minateru
