// SPDX-License-Identifier: GPL-2.0-or-later
// The X11 back end's pixel packing of a whole root pixmap, against the per-pixel path
// it replaced (each channel placed by its mask, then XPutPixel), in the same run.
// No X server is needed: the images are made in memory as Xlib would make them.
#include "backends/x11_pack.h"
#include "bench_timing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using minateru::PackWallpaperRows;

// Builds the pixel value the slow loop hands to XPutPixel: each 8-bit channel is moved to its
// mask's place and the three are joined with OR, which works because the masks do not overlap.
unsigned long OldPixel(uint32_t rgb, const Visual* visual)
{
    auto channel = [](uint32_t value, unsigned long mask) {
        int top = 31;
        while (top >= 0 && !(mask & (1UL << top)))
            --top;
        // Lines the channel's top bit up with the mask's top bit. For red mask 0xF800, top is 15
        // and shift 8, so 0xFF becomes 0xFF00 and the mask cuts it to 0xF800. For blue mask 0x1F,
        // top is 4 and shift -3, so 0xFF becomes 31. An empty mask gives 0.
        const int shift = top - 7;
        const unsigned long placed = shift >= 0 ? static_cast<unsigned long>(value) << shift : value >> -shift;
        return placed & mask;
    };
    return channel(rgb >> 16 & 0xFF, visual->red_mask) | channel(rgb >> 8 & 0xFF, visual->green_mask) |
           channel(rgb & 0xFF, visual->blue_mask);
}

// An in-memory XImage whose pixels belong to Data. Image.data points into that vector, so a copied
// TImage would still point at the source's pixels.
struct TImage {
    XImage Image{};
    std::vector<char> Data;

    TImage(int width, int height, int depth, int bitsPerPixel, const Visual& visual)
    {
        Image.width = width;
        Image.height = height;
        Image.format = ZPixmap;
        Image.byte_order = LSBFirst;
        Image.bitmap_unit = 32;
        Image.bitmap_bit_order = LSBFirst;
        Image.bitmap_pad = 32;
        Image.depth = depth;
        Image.bits_per_pixel = bitsPerPixel;
        // Rows are padded to whole 32-bit units: 3 pixels at 16 bits are 48 bits, which take 8
        // bytes.
        Image.bytes_per_line = ((width * bitsPerPixel + 31) / 32) * 4;
        Image.red_mask = visual.red_mask;
        Image.green_mask = visual.green_mask;
        Image.blue_mask = visual.blue_mask;
        Data.assign(static_cast<std::size_t>(Image.bytes_per_line) * height, 0);
        Image.data = Data.data();
        // Installs the functions XPutPixel calls through, chosen from the layout fields, so those
        // must be set first.
        XInitImage(&Image);
    }
};

}  // namespace

int main()
{
    struct Case {
        const char* name;
        int width, height, depth, bpp;
        unsigned long red, green, blue;
    };
    const Case cases[] = {
        {"1920x1080, 24-bit screen", 1920, 1080, 24, 32, 0xFF0000, 0xFF00, 0xFF},
        {"3840x1080, 24-bit screen", 3840, 1080, 24, 32, 0xFF0000, 0xFF00, 0xFF},
        {"1920x1080, 16-bit screen", 1920, 1080, 16, 16, 0xF800, 0x7E0, 0x1F},
    };
    std::printf("%-28s %10s %10s %10s %9s %9s\n", "X11 root pixmap packing", "packing", "per-pixel", "memcpy",
                "/per-px", "/memcpy");
    int status = 0;
    for (const Case& c : cases) {
        Visual visual{};
        visual.c_class = TrueColor;
        visual.red_mask = c.red;
        visual.green_mask = c.green;
        visual.blue_mask = c.blue;
        visual.bits_per_rgb = 8;
        std::vector<uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        // The fixed seed gives each run the same pixels.
        std::mt19937 random(1);
        for (uint32_t& p : pixels)
            p = random() & 0xFFFFFF;
        TImage fast(c.width, c.height, c.depth, c.bpp, visual);
        TImage slow(c.width, c.height, c.depth, c.bpp, visual);
        const double fastMs = MedianMs(11, [&] { PackWallpaperRows(pixels.data(), c.width, &fast.Image, &visual); });
        const double slowMs = MedianMs(5, [&] {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    XPutPixel(&slow.Image, x, y, OldPixel(pixels[static_cast<std::size_t>(y) * c.width + x], &visual));
        });
        // The floor: the image's bytes copied once into memory written before.
        std::vector<char> copy(fast.Data.size());
        const double copyMs = MedianMs(11, [&] { std::memcpy(copy.data(), slow.Data.data(), copy.size()); });
        // Compares whole buffers, including the unused high byte of 32-bit pixels; both start
        // zeroed, so stray bits there count as a difference.
        const bool same = fast.Data == slow.Data;
        std::printf("%-28s %7.2f ms %7.2f ms %7.2f ms %9.3f %9.2f%s\n", c.name, fastMs, slowMs, copyMs,
                    fastMs / slowMs, fastMs / copyMs, same ? "" : "  DIFFERENT BYTES");
        // Only differing bytes fail the run; the timings are just printed.
        if (!same)
            status = 1;
    }
    return status;
}
