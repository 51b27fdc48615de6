// SPDX-License-Identifier: GPL-2.0-or-later
// The root-window back end against a real X server: the pixmap is read back from
// _XROOTPMAP_ID and checked pixel by pixel for each mode.
#include "desktop/desktop_apply.h"
#include "desktop/system_parameters.h"
#include "backends/backends.h"
#include "support/bmp_files.h"
#include "support/hive_file.h"
#include "support/process_runner.h"
#include "support/env_var.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

namespace minateru {

using namespace win32;

namespace {

constexpr uint32_t A = 0xFF0000, B = 0x00FF00, C = 0x0000FF, D = 0xFFFF00, E = 0x00FFFF, F = 0xFF00FF;

// 3 x 2 at 24 bits: A B C over D E F.
std::string PictureBmp()
{
    return MakeBmp(3, 2, 24, {A, B, C, D, E, F});
}

int gErrors = 0;
int CountError(Display*, XErrorEvent*)
{
    ++gErrors;
    return 0;
}

class WallpaperX11 : public ::testing::Test {
protected:
    TXvfbServer server;
    TTempDir dir;
    std::optional<TEnvVar> display;
    Display* dpy = nullptr;

    void SetUp() override
    {
        if (!server.Start(64, 48, 24))
            GTEST_SKIP() << "Xvfb did not start";
        display.emplace("DISPLAY", server.Display());
        dpy = XOpenDisplay(server.Display().c_str());
        ASSERT_TRUE(dpy);
    }
    void TearDown() override
    {
        if (dpy)
            XCloseDisplay(dpy);
    }
    Pixmap Property(const char* name)
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        Pixmap pixmap = None;
        const Atom atom = XInternAtom(dpy, name, False);
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), atom, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                               &after, &data) == Success &&
            data && count == 1)
            pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pixmap;
    }
    // Whether the server still knows the window or pixmap: asking for its geometry
    // fails once it is gone.
    bool Exists(XID id)
    {
        gErrors = 0;
        auto old = XSetErrorHandler(CountError);
        Window root;
        int x, y;
        unsigned w, h, border, depth;
        XGetGeometry(dpy, id, &root, &x, &y, &w, &h, &border, &depth);
        XSync(dpy, False);
        XSetErrorHandler(old);
        return gErrors == 0;
    }
    // The root pixmap's pixel, 0x00RRGGBB on Xvfb's 24-bit TrueColor visual.
    std::vector<uint32_t> RootPixels()
    {
        const Pixmap pixmap = Property("_XROOTPMAP_ID");
        EXPECT_NE(pixmap, None);
        EXPECT_EQ(Property("ESETROOT_PMAP_ID"), pixmap);
        XImage* image = XGetImage(dpy, pixmap, 0, 0, 64, 48, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return pixels;
    }
};

TEST_F(WallpaperX11, RootPixmapShowsEachMode)
{
    const std::string file = dir.Write("w.bmp", PictureBmp());
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    struct Case {
        TWallpaperMode mode;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Centred: the picture at (30, 23) on black.
        {TWallpaperMode::Center, {{30, 23, A}, {32, 23, C}, {30, 24, D}, {32, 24, F}, {29, 23, 0}, {33, 24, 0}, {31, 22, 0}, {0, 0, 0}}},
        {TWallpaperMode::Tile, {{0, 0, A}, {2, 0, C}, {3, 0, A}, {4, 1, E}, {63, 47, D}, {62, 47, F}}},
        {TWallpaperMode::Stretch, {{0, 0, A}, {63, 0, C}, {31, 10, B}, {0, 47, D}, {63, 47, F}, {32, 30, E}}},
    };
    Pixmap previous = None;
    for (const Case& c : cases) {
        TX11RootBackend backend;
        ASSERT_TRUE(backend.Apply(file, c.mode));
        const std::vector<uint32_t> pixels = RootPixels();
        ASSERT_EQ(pixels.size(), 64u * 48u);
        for (const Probe& p : c.probes)
            EXPECT_EQ(pixels[static_cast<std::size_t>(p.y * 64 + p.x)], p.colour)
                << static_cast<int>(c.mode) << " at " << p.x << "," << p.y;

        // The pixmap before is released with the client that kept it.
        if (previous != None) {
            EXPECT_FALSE(Exists(previous)) << "previous pixmap still exists";
        }
        previous = Property("_XROOTPMAP_ID");
    }
}

TEST_F(WallpaperX11, ActivationCallUsesTheRecordedStyle)
{
    TEnvVar config("XDG_CONFIG_HOME", dir.Path() + "/config");
    TEnvVar current("XDG_CURRENT_DESKTOP", std::nullopt);
    TEnvVar session("DESKTOP_SESSION", std::nullopt);
    dir.MakeDir("config/minateru");
    dir.Write("config/minateru/registry.reg",
              "REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\"\r\n"
              "\"WallpaperStyle\"=\"0\"\r\n");
    const std::string file = dir.Write("w.bmp", PictureBmp());
    std::string path = file;
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE));
    const std::vector<uint32_t> pixels = RootPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u);
    EXPECT_EQ(pixels[0], A);
    EXPECT_EQ(pixels[64 * 3 + 3], D);
    const std::string hive = dir.File("config/minateru/registry.reg");
    EXPECT_NE(ReadFileBytes(hive).find("\"Wallpaper\"=\"" + file + "\""), std::string::npos);

    // A read-only hive takes no record but still gives the style.
    const std::string before = ReadFileBytes(hive);
    chmod(hive.c_str(), 0444);
    std::string other = dir.Write("other.bmp", PictureBmp());
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, other.data(), SPIF_UPDATEINIFILE));
    EXPECT_EQ(RootPixels().at(64 * 3 + 3), D);
    EXPECT_EQ(ReadFileBytes(hive), before);
}

// An apply hands the desktop the style it was given, whatever the hive holds or
// refuses, and shows the file also when the hive cannot be read at all.
TEST_F(WallpaperX11, ApplyShowsItsOwnStyleWhateverTheHive)
{
    TEnvVar config("XDG_CONFIG_HOME", dir.Path() + "/config");
    TEnvVar current("XDG_CURRENT_DESKTOP", std::nullopt);
    TEnvVar session("DESKTOP_SESSION", std::nullopt);
    const std::string hive = dir.File("config/minateru/registry.reg");
    const std::string tiled = "REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\"\r\n";
    const struct {
        const char* label;
        std::string text;
        mode_t mode;
        bool recorded;
    } cases[] = {
        {"a hive that takes the values", tiled, 0644, true},
        {"a read-only hive", tiled, 0444, false},
        {"a damaged hive", tiled + "\"Wallpaper\"=\"/a.bmp\r\n", 0644, false},
        {"no desktop key", "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Other]\r\n", 0644, false},
    };
    const std::string file = dir.Write("w.bmp", PictureBmp());
    dir.MakeDir("config/minateru");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        chmod(hive.c_str(), 0644);
        dir.Write("config/minateru/registry.reg", c.text);
        chmod(hive.c_str(), c.mode);
        const TDesktopReport report = ApplyDesktopWallpaper(file, dsStretch);
        EXPECT_TRUE(report.Show.Shown) << report.Show.Reason;
        EXPECT_EQ(report.Recorded, c.recorded);
        const std::vector<uint32_t> pixels = RootPixels();
        ASSERT_EQ(pixels.size(), 64u * 48u);
        EXPECT_EQ(pixels[63], C);
        EXPECT_EQ(pixels[64 * 47], D);
        EXPECT_EQ(ReadFileBytes(hive) == c.text, !c.recorded);

        // The activation call alone shows it too, in the style the hive holds.
        std::string path = file;
        EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE));
    }
    chmod(hive.c_str(), 0644);
}

// Each RandR monitor shows the picture of its own name, in its own mode; the others
// the request's picture.
TEST_F(WallpaperX11, EachMonitorShowsItsOwnPicture)
{
    // The first takes Xvfb's one output, which would otherwise stay a monitor of its own.
    for (const char* monitor : {"left 32/8x48/12+0+0 screen", "right 32/8x48/12+32+0 none"}) {
        const std::string spec = monitor;
        const std::size_t blank = spec.find(' '), second = spec.rfind(' ');
        ASSERT_EQ(RunTool({"xrandr", "--display", server.Display(), "--setmonitor", spec.substr(0, blank),
                           spec.substr(blank + 1, second - blank - 1), spec.substr(second + 1)})
                      .status,
                  0);
    }
    const std::string picture = dir.Write("w.bmp", PictureBmp());
    const std::string own = dir.Write("own.bmp", MakeBmp(1, 1, 24, {E}));
    TShowRequest request = TShowRequest::Of(picture, TWallpaperMode::Stretch);
    request.Monitors["right"] = {own, TWallpaperMode::Tile, false};
    request.Monitors["gone"] = {dir.File("missing.bmp"), TWallpaperMode::Tile, false};
    TX11RootBackend backend;
    EXPECT_FALSE(backend.Show(request)) << "a file it cannot read";
    request.Monitors.erase("gone");
    ASSERT_TRUE(backend.Show(request));
    const std::vector<uint32_t> pixels = RootPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u);
    EXPECT_EQ(pixels[0], A);
    EXPECT_EQ(pixels[31], C);
    EXPECT_EQ(pixels[64 * 47], D);
    EXPECT_EQ(pixels[32], E);
    EXPECT_EQ(pixels[64 * 47 + 63], E);
}

TEST_F(WallpaperX11, UnreadablePictureLeavesTheRootAlone)
{
    TX11RootBackend backend;
    EXPECT_FALSE(backend.Apply(dir.Write("bad.bmp", "BM not really"), TWallpaperMode::Center));
    EXPECT_FALSE(backend.Apply(dir.File("missing.bmp"), TWallpaperMode::Center));
    EXPECT_EQ(Property("_XROOTPMAP_ID"), static_cast<Pixmap>(None));
}

// Root properties that name another client's window, or a pixmap of a client that
// is still running (it holds a window), are no leftover of a setter: applying
// must not kill that client.
TEST_F(WallpaperX11, OnlyARetainedSettersPixmapIsFreed)
{
    const std::string file = dir.Write("w.bmp", PictureBmp());
    Display* other = XOpenDisplay(server.Display().c_str());
    ASSERT_TRUE(other);
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    const Pixmap pixmap = XCreatePixmap(other, DefaultRootWindow(other), 4, 4, 24);
    XSync(other, False);
    auto point = [&](XID id) {
        for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
            XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), XA_PIXMAP, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
        XSync(dpy, False);
    };
    for (const XID id : {static_cast<XID>(window), static_cast<XID>(pixmap)}) {
        point(id);
        TX11RootBackend backend;
        ASSERT_TRUE(backend.Apply(file, TWallpaperMode::Tile));
        EXPECT_TRUE(Exists(window)) << "the other client was killed (" << id << ")";
        EXPECT_TRUE(Exists(pixmap)) << "the other client was killed (" << id << ")";
    }
    // The pixmap the back end left on its retained connection is freed by the next apply.
    const Pixmap ours = Property("_XROOTPMAP_ID");
    ASSERT_TRUE(Exists(ours));
    TX11RootBackend backend;
    ASSERT_TRUE(backend.Apply(file, TWallpaperMode::Center));
    EXPECT_FALSE(Exists(ours));
    EXPECT_TRUE(Exists(window));
    XCloseDisplay(other);
}

// The pixmaps every client of the server holds, the caller's connection left out.
int PixmapsHeld(Display* dpy)
{
    const Atom pixmapType = XInternAtom(dpy, "PIXMAP", False);
    const XID own = XAllocID(dpy);
    int clientCount = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(dpy, &clientCount, &clients))
        return -1;
    int held = 0;
    for (int i = 0; i < clientCount; ++i) {
        if ((own & ~clients[i].resource_mask) == clients[i].resource_base)
            continue;
        int typeCount = 0;
        XResType* types = nullptr;
        if (XResQueryClientResources(dpy, clients[i].resource_base, &typeCount, &types) && types) {
            for (int t = 0; t < typeCount; ++t)
                if (types[t].resource_type == pixmapType)
                    held += static_cast<int>(types[t].count);
            XFree(types);
        }
    }
    XFree(clients);
    return held;
}

// Setters in processes of their own that replace the root pixmap at the same
// moment: each old pixmap is freed once, and only the one the root shows stays.
TEST_F(WallpaperX11, SettersAtOnceLeaveOnePixmap)
{
    const std::string file = dir.Write("w.bmp", PictureBmp());
    const int before = PixmapsHeld(dpy);
    for (int round = 0; round < 40; ++round) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1);
                TX11RootBackend backend;
                _exit(backend.Apply(file, TWallpaperMode::Tile) ? 0 : 1);
            }
        }
        close(go[0]);
        close(go[1]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    EXPECT_EQ(PixmapsHeld(dpy), before + 1);
    EXPECT_TRUE(Exists(Property("_XROOTPMAP_ID")));
}

}  // namespace

}  // namespace minateru
