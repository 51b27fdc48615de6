// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel packing for the root pixmap. The channel shifts are worked out once per
// image, not per pixel, and whole rows go through one loop per pixel size.
#include "backends/x11_pack.h"

#include "graphics/rows/row_bands.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

namespace minateru {

namespace {

// The shift that puts the top bit of an 8-bit channel at the top of mask.
int MaskShift(unsigned long mask)
{
    // Counting down finds the highest set bit: 0xF800 gives 15 and a shift of 8, 0x1F gives 4 and
    // a shift of -3. An empty mask ends at -1, for a shift of -8.
    int top = 31;
    while (top >= 0 && !(mask & (1UL << top)))
        --top;
    return top - 7;
}

// One colour channel of the visual; Mask trims the low bits that the channel has no room for.
struct TChannel {
    int Shift = 0;
    unsigned long Mask = 0;

    unsigned long Place(uint32_t value) const
    {
        // Shifting by a negative count is undefined in C++, so narrow low channels go right
        // instead. With mask 0xF800, 0x87 becomes 0x8700 and is cut to 0x8000; with mask 0x1F,
        // 0xFF becomes 0x1F.
        const unsigned long placed = Shift >= 0 ? static_cast<unsigned long>(value) << Shift : value >> -Shift;
        return placed & Mask;
    }
};

int HostOrder() { return std::endian::native == std::endian::little ? LSBFirst : MSBFirst; }

}  // namespace

bool DirectPixelLayout(const XImage* image, const Visual* visual)
{
    return image->bits_per_pixel == 32 && image->byte_order == HostOrder() && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

void PackWallpaperRows(const TPixel* pixels, std::size_t stride, XImage* image, const Visual* visual)
{
    const int width = image->width;
    const int height = image->height;
    // Both sides hold the same words, so rows are copied whole. They still go one at a time,
    // because stride counts pixels, bytes_per_line counts bytes, and the row padding may differ.
    if (DirectPixelLayout(image, visual)) {
        ForEachRowBand(height, RowsPerBand(height, static_cast<std::size_t>(width)), [&](int first, int last) {
            for (int y = first; y < last; ++y)
                std::memcpy(image->data + static_cast<std::size_t>(y) * image->bytes_per_line,
                            pixels + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 4);
        });
        return;
    }
    const TChannel red{MaskShift(visual->red_mask), visual->red_mask};
    const TChannel green{MaskShift(visual->green_mask), visual->green_mask};
    const TChannel blue{MaskShift(visual->blue_mask), visual->blue_mask};
    auto value = [&](uint32_t rgb) {
        return red.Place(rgb >> 16 & 0xFF) | green.Place(rgb >> 8 & 0xFF) | blue.Place(rgb & 0xFF);
    };
    const int bpp = image->bits_per_pixel;
    // Bytes are placed by the image's order, not this machine's, since the value is split with
    // shifts.
    const bool msb = image->byte_order == MSBFirst;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        // Sub-byte pixels are rare enough for Xlib's own loop.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel(image, x, y, value(pixels[static_cast<std::size_t>(y) * stride + x]));
        return;
    }
    const int bytes = bpp / 8;
    ForEachRowBand(height, RowsPerBand(height, static_cast<std::size_t>(width)), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const TPixel* source = pixels + static_cast<std::size_t>(y) * stride;
            auto* out = reinterpret_cast<unsigned char*>(image->data + static_cast<std::size_t>(y) * image->bytes_per_line);
            for (int x = 0; x < width; ++x, out += bytes) {
                const unsigned long v = value(source[x]);
                // The lowest byte goes first, or last for MSBFirst: at 24 bits 0x112233 is stored
                // as 33 22 11, or as 11 22 33.
                for (int b = 0; b < bytes; ++b)
                    out[msb ? bytes - 1 - b : b] = static_cast<unsigned char>(v >> (8 * b));
            }
        }
    });
}

}  // namespace minateru
