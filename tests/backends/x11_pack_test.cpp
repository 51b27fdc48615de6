// SPDX-License-Identifier: GPL-2.0-or-later
// The root pixmap's pixel packing against the per-pixel path it replaces (XPutPixel
// of each channel placed by its mask): the same bytes for every visual layout.
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include "backends/x11_pack.h"

#include <X11/Xutil.h>

namespace minateru {

namespace {

// The per-pixel packing as it was: each channel's top bit at its mask's top bit.
unsigned long ReferencePixel(uint32_t rgb, const Visual* visual)
{
    // Shifts the 8-bit value so that its bit 7 lands on the mask's highest bit, then cuts it to
    // the mask. For 0xF800 the top is 15 and the value moves left by 8; for 0x1F the top is 4 and
    // it moves right by 3, dropping the low bits. A ten-bit mask leaves its two lowest bits zero,
    // so 0xFF under 0x3FF becomes 0x3FC.
    auto channel = [](uint32_t value, unsigned long mask) {
        int top = 31;
        while (top >= 0 && !(mask & (1UL << top)))
            --top;
        const int shift = top - 7;
        const unsigned long placed = shift >= 0 ? static_cast<unsigned long>(value) << shift : value >> -shift;
        return placed & mask;
    };
    return channel(rgb >> 16 & 0xFF, visual->red_mask) | channel(rgb >> 8 & 0xFF, visual->green_mask) |
           channel(rgb & 0xFF, visual->blue_mask);
}

// Builds an image in a layout the server itself need not offer, by overwriting the fields
// XCreateImage filled in. Returns null if Xlib refuses; the data pointer may be null too, so
// callers check both.
XImage* MakeImage(Display* dpy, Visual* visual, int depth, int bitsPerPixel, int byteOrder, int width, int height)
{
    XImage* image = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image)
        return nullptr;
    image->bits_per_pixel = bitsPerPixel;
    image->byte_order = byteOrder;
    // Rows are padded to 32 bits: 37 pixels of 24 bits are 111 bytes, rounded up to 112.
    image->bytes_per_line = ((width * bitsPerPixel + 31) / 32) * 4;
    // Has to follow the changed fields, since it picks the pixel functions, XPutPixel's among
    // them, that suit them.
    XInitImage(image);
    // Allocated with calloc because XDestroyImage frees the data along with the image.
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), height));
    return image;
}

TEST(X11Pack, SameBytesAsPixelByPixelForEveryLayout)
{
    // The display is needed only to create images; nothing is drawn on it, so its depth of 24 does
    // not limit the cases.
    TXvfbServer server;
    if (!server.Start(64, 48, 24))
        GTEST_SKIP() << "Xvfb did not start";
    Display* dpy = XOpenDisplay(server.Display().c_str());
    ASSERT_TRUE(dpy);
    struct Case {
        int depth, bpp, order;
        unsigned long red, green, blue;
    };
    const Case cases[] = {
        {24, 32, LSBFirst, 0xFF0000, 0xFF00, 0xFF},  // the usual screen: rendered straight in
        {24, 32, MSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {24, 32, LSBFirst, 0xFF, 0xFF00, 0xFF0000},
        {24, 24, LSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {24, 24, MSBFirst, 0xFF0000, 0xFF00, 0xFF},
        {16, 16, LSBFirst, 0xF800, 0x7E0, 0x1F},
        {16, 16, MSBFirst, 0xF800, 0x7E0, 0x1F},
        {15, 16, LSBFirst, 0x7C00, 0x3E0, 0x1F},
        {8, 8, LSBFirst, 0xE0, 0x1C, 0x3},
        {30, 32, LSBFirst, 0x3FF00000, 0xFFC00, 0x3FF},
    };
    // Odd sizes, so row padding shows; more rows than one band, so bands meet.
    const int width = 37;
    const int height = 29;
    // A fixed seed, so a failing pixel fails again on the next run.
    std::mt19937 random(7);
    // Source rows are 40 pixels apart though only 37 are packed; code that confused width with
    // stride would go wrong from the second row on.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width + 3) * height);
    for (uint32_t& p : pixels)
        p = random() & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " bpp " << c.bpp << " order " << c.order
                                        << " red " << std::hex << c.red);
        Visual visual{};
        visual.c_class = TrueColor;
        visual.red_mask = c.red;
        visual.green_mask = c.green;
        visual.blue_mask = c.blue;
        visual.bits_per_rgb = 8;
        XImage* fast = MakeImage(dpy, &visual, c.depth, c.bpp, c.order, width, height);
        XImage* slow = MakeImage(dpy, &visual, c.depth, c.bpp, c.order, width, height);
        ASSERT_TRUE(fast && slow && fast->data && slow->data);
        PackWallpaperRows(pixels.data(), width + 3, fast, &visual);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel(slow, x, y, ReferencePixel(pixels[static_cast<std::size_t>(y) * (width + 3) + x], &visual));
        // Only the bytes that hold pixels are compared, so the padding at the end of a row may
        // differ.
        const std::size_t rowBytes = static_cast<std::size_t>(width * c.bpp / 8);
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::memcmp(fast->data + y * fast->bytes_per_line, slow->data + y * slow->bytes_per_line,
                                  rowBytes),
                      0)
                << "row " << y;
        // Of these cases only the first qualifies: swapped byte order, red in the low byte,
        // ten-bit channels and narrower pixels must all be turned down.
        EXPECT_EQ(DirectPixelLayout(fast, &visual), c.bpp == 32 && c.order == LSBFirst && c.red == 0xFF0000);
        XDestroyImage(fast);
        XDestroyImage(slow);
    }
    XCloseDisplay(dpy);
}

}  // namespace

}  // namespace minateru
