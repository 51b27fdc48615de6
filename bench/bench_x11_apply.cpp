// SPDX-License-Identifier: GPL-2.0-or-later
// The X11 back end's part of an apply: the wallpaper file already in place, the time
// until the root window shows it (read back, rendered per monitor, put into the
// root pixmap, the server done). Against the floor of putting a screen already in
// memory into a new pixmap, in the same run.
//
//   DISPLAY=:N build/bench/bench_x11_apply
//
// The file is the screen's size at 32 bits, as the fitted styles write it, and a
// quarter of it at 24 bits, as a picture applied unchanged may be.
#include "backends/backends.h"
#include "bench_timing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace minateru;

namespace {

constexpr int kRuns = 15;

void Put16(std::string& s, uint16_t v) { s.append({static_cast<char>(v), static_cast<char>(v >> 8)}); }
void Put32(std::string& s, uint32_t v)
{
    Put16(s, static_cast<uint16_t>(v));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A bottom-up BI_RGB file of a colour ramp.
std::string RampBmp(int width, int height, int bits)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * bits / 8 + 3) & ~3u;
    std::string s;
    Put16(s, 0x4D42);
    Put32(s, 54 + stride * height);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width));
    Put32(s, static_cast<uint32_t>(height));
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(bits));
    Put32(s, 0);
    Put32(s, stride * height);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row.push_back(static_cast<char>(x * 255 / width));
            row.push_back(static_cast<char>(y * 255 / height));
            row.push_back(static_cast<char>((x + y) & 0xFF));
            if (bits == 32)
                row.push_back(0);
        }
        row.resize(stride, 0);
        s += row;
    }
    return s;
}

// What any setter pays: a connection, a new screen-sized pixmap and the pixels sent
// from a buffer already in memory, the server done with them.
void PutPreparedScreen()
{
    static std::vector<char> pixels;
    Display* dpy = XOpenDisplay(nullptr);
    const int screen = DefaultScreen(dpy);
    const unsigned width = static_cast<unsigned>(DisplayWidth(dpy, screen));
    const unsigned height = static_cast<unsigned>(DisplayHeight(dpy, screen));
    const unsigned depth = static_cast<unsigned>(DefaultDepth(dpy, screen));
    XImage* image = XCreateImage(dpy, DefaultVisual(dpy, screen), depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    pixels.resize(static_cast<std::size_t>(image->bytes_per_line) * height, 0x40);
    image->data = pixels.data();
    const Pixmap pixmap = XCreatePixmap(dpy, RootWindow(dpy, screen), width, height, depth);
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XPutImage(dpy, pixmap, gc, image, 0, 0, 0, 0, width, height);
    XSync(dpy, False);
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, pixmap);
    XCloseDisplay(dpy);
}

}  // namespace

int main()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display: run under Xvfb with DISPLAY set\n");
        return 2;
    }
    const int width = DisplayWidth(dpy, DefaultScreen(dpy));
    const int height = DisplayHeight(dpy, DefaultScreen(dpy));
    const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
    XCloseDisplay(dpy);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-x11-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct TCase {
        const char* name;
        int width, height, bits;
        TWallpaperMode mode;
    };
    const TCase cases[] = {
        {"screen-size, 32 bits, centred", width, height, 32, TWallpaperMode::Center},
        {"screen-size, 32 bits, stretched", width, height, 32, TWallpaperMode::Stretch},
        {"quarter, 24 bits, tiled", width / 2, height / 2, 24, TWallpaperMode::Tile},
        {"quarter, 24 bits, stretched", width / 2, height / 2, 24, TWallpaperMode::Stretch},
    };
    std::printf("X11 back end's apply, screen %d x %d x %d, median of %d\n", width, height, depth, kRuns);
    const double floor = MedianMs(kRuns, PutPreparedScreen);
    std::printf("  floor: a prepared screen put into a new pixmap  %5.1f ms\n", floor);
    int status = 0;
    for (const TCase& c : cases) {
        const std::string file = (dir / "wallpaper.bmp").string();
        std::ofstream(file, std::ios::binary) << RampBmp(c.width, c.height, c.bits);
        TX11RootBackend backend;
        bool ok = true;
        const double apply = MedianMs(kRuns, [&] { ok = backend.Apply(file, c.mode) && ok; });
        std::printf("  %-34s %6.1f ms  (%.2f x the floor)%s\n", c.name, apply, apply / floor, ok ? "" : "  FAILED");
        if (!ok)
            status = 1;
    }
    std::printf("  goal: at most 15 ms\n");
    std::filesystem::remove_all(dir);
    return status;
}
