// The program on the real desktop programs, each started headless in a session of
// its own: every style applied with the command line, what the desktop draws
// compared with the composed BMP placed in that style on each monitor, a second
// picture at the same destination, and the desktop program restarted.
#include "backends/render.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace minateru {

namespace {

namespace fs = std::filesystem;

// The program of this build tree: the test programs live in tests/, it above them.
std::string ProgramPath()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

// A 24-bit BMP of w × h in four blocks of the colours, left/right over top/bottom.
std::string BlockBmp(int w, int h, const uint32_t colours[4])
{
    const int stride = (w * 3 + 3) & ~3;
    std::string f(54, '\0');
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    f[26] = 1;
    f[28] = 24;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t p = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            row[static_cast<std::size_t>(x) * 3] = static_cast<char>(p & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(p >> 8 & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(p >> 16 & 0xFF);
        }
        f += row;
    }
    put32(2, static_cast<uint32_t>(f.size()));
    return f;
}

const uint32_t kFirst[4] = {0xE01010, 0x10C020, 0x2040E0, 0xE0D020};
const uint32_t kSecond[4] = {0x20E0E0, 0xE020E0, 0x808080, 0xF08000};

TWallpaperMode ModeOfStyle(int style)
{
    return style == 2 ? TWallpaperMode::Tile : style == 3 ? TWallpaperMode::Stretch : TWallpaperMode::Center;
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > 40 || d < -40)
            return false;
    }
    return true;
}

// What the screen shows against the BMP placed in the mode on each monitor: probes
// on a grid, away from colour edges (desktops filter when they scale) and, when
// centred, inside the picture (outside is the desktop's own colour). "" when all
// match, else the first difference.
std::string Compare(const TScreenShot& shot, const TWallpaperImage& bmp, TWallpaperMode mode,
                    const std::vector<TMonitorRect>& monitors)
{
    if (shot.Width <= 0)
        return "no screen shot";
    int probes = 0;
    for (const TMonitorRect& m : monitors) {
        const TWallpaperImage expected = RenderWallpaper(bmp, mode, m.Width, m.Height);
        const int left = (m.Width - bmp.Width) / 2;
        const int top = (m.Height - bmp.Height) / 2;
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = 0; gx < 32; ++gx) {
                const int x = (2 * gx + 1) * m.Width / 64;
                const int y = (2 * gy + 1) * m.Height / 48;
                if (mode == TWallpaperMode::Center &&
                    (x < left + 4 || x >= left + bmp.Width - 4 || y < top + 4 || y >= top + bmp.Height - 4))
                    continue;
                const uint32_t want = expected.At(x, y);
                bool edge = false;
                for (int d = -4; d <= 4 && !edge; d += 2)
                    for (int e = -4; e <= 4 && !edge; e += 2) {
                        const int nx = std::clamp(x + d, 0, m.Width - 1);
                        const int ny = std::clamp(y + e, 0, m.Height - 1);
                        edge = expected.At(nx, ny) != want;
                    }
                if (edge)
                    continue;
                ++probes;
                if (m.X + x >= shot.Width || m.Y + y >= shot.Height)
                    return "the screen is smaller than its monitors";
                const uint32_t got = shot.At(m.X + x, m.Y + y);
                if (!Near(got, want)) {
                    std::ostringstream why;
                    why << std::hex << "at " << std::dec << m.X + x << "," << m.Y + y << std::hex << " shown "
                        << got << ", expected " << want;
                    return why.str();
                }
            }
    }
    return probes < 16 ? "too few probes" : "";
}

bool ReadBmp(const std::string& path, TWallpaperImage& image)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadWallpaperImage(bytes, image);
}

// One desktop: how to start it and restart its program in a session.
struct TDesktop {
    const char* Name;
    const char* CurrentDesktop;
    std::vector<TMonitorRect> Monitors;
    // "" when it runs, else why it cannot (the test skips with it).
    std::function<std::string(TTestDesktop&)> Start;
    // Ends the program that draws the desktop and starts it again; "" when done.
    std::function<std::string(TTestDesktop&)> Restart;
};

std::string Missing(std::initializer_list<const char*> programs)
{
    for (const char* p : programs)
        if (!TTestDesktop::Installed(p))
            return std::string(p) + " is not installed (scripts/desktop-packages.txt)";
    return {};
}

// The program's drawing process, kept so that Restart can end it by its id.
pid_t gDesktopPid = -1;

std::string StartProgram(TTestDesktop& s, const std::vector<std::string>& argv,
                         const std::function<bool()>& ready, const char* what)
{
    gDesktopPid = s.Start(argv);
    if (gDesktopPid < 0)
        return std::string(what) + " did not start";
    if (!TTestDesktop::WaitFor([&] { return ready() || !s.Running(gDesktopPid); }, 30000) || !s.Running(gDesktopPid))
        return std::string(what) + " did not come up";
    return {};
}

bool BusName(TTestDesktop& s, const std::string& name)
{
    std::string reply;
    return s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                 5000, &reply) == 0 &&
           reply.find("boolean true") != std::string::npos;
}

std::string Restart(TTestDesktop& s, const std::function<std::string(TTestDesktop&)>& start)
{
    s.Stop(gDesktopPid);
    return start(s);
}

const std::vector<TMonitorRect> kOne = {{0, 0, 640, 480}};
const std::vector<TMonitorRect> kTwo = {{0, 0, 640, 480}, {640, 0, 640, 480}};

std::string StartXfdesktop(TTestDesktop& s)
{
    return StartProgram(
        s, {"xfdesktop"}, [&] { return BusName(s, "org.xfce.xfdesktop"); }, "xfdesktop");
}

std::string StartPcmanfmQt(TTestDesktop& s)
{
    return StartProgram(
        s, {"pcmanfm-qt", "--desktop", "--profile=lxqt"}, [&] { return BusName(s, "org.pcmanfm.PCManFM"); },
        "pcmanfm-qt");
}

std::string StartCaja(TTestDesktop& s)
{
    return StartProgram(
        s, {"caja", "--force-desktop", "--no-default-window"}, [&] { return BusName(s, "org.mate.Caja"); }, "caja");
}

std::vector<TDesktop> Desktops()
{
    return {
        {"BareX11TwoMonitors", "", kTwo,
         [](TTestDesktop& s) {
             if (auto why = s.StartX(1280, 480, kTwo); !why.empty())
                 return why;
             return std::string();
         },
         // Nothing draws the desktop: a new login is a blank root, and --restore brings it back.
         [](TTestDesktop& s) {
             if (s.Run({"xsetroot", "-solid", "#204060"}, 10000) != 0)
                 return std::string("xsetroot failed");
             std::string err;
             const int status = s.Run({ProgramPath(), "--restore"}, 30000, nullptr, &err);
             return status == 0 ? std::string() : "--restore failed: " + err;
         }},
        {"Xfce", "XFCE", kOne,
         [](TTestDesktop& s) {
             if (auto why = Missing({"xfdesktop", "xfconf-query", "dbus-daemon", "openbox"}); !why.empty())
                 return why;
             if (auto why = s.StartSessionBus(); !why.empty())
                 return why;
             if (auto why = s.StartX(640, 480); !why.empty())
                 return why;
             // xfdesktop sizes its window to the screen only under a window manager.
             if (s.Start({"openbox"}) < 0)
                 return std::string("openbox did not start");
             // Desktop icons would cover parts of the picture.
             s.Run({"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "--create", "-t", "int", "-s",
                    "0"},
                   10000);
             return StartXfdesktop(s);
         },
         [](TTestDesktop& s) { return Restart(s, StartXfdesktop); }},
        {"Lxqt", "LXQt", kOne,
         [](TTestDesktop& s) {
             if (auto why = Missing({"pcmanfm-qt", "dbus-daemon"}); !why.empty())
                 return why;
             if (auto why = s.StartSessionBus(); !why.empty())
                 return why;
             if (auto why = s.StartX(640, 480); !why.empty())
                 return why;
             return StartPcmanfmQt(s);
         },
         [](TTestDesktop& s) {
             // pcmanfm-qt 1.2.1 writes the mode it started with back on a clean exit,
             // over the one kept for it; an end without that save (a crash, a lost
             // session) must find the picture in its mode.
             kill(-gDesktopPid, SIGKILL);
             return Restart(s, StartPcmanfmQt);
         }},
        {"Mate", "MATE", kOne,
         [](TTestDesktop& s) {
             if (auto why = Missing({"caja", "dbus-daemon", "gsettings"}); !why.empty())
                 return why;
             if (auto why = s.StartSessionBus(); !why.empty())
                 return why;
             if (auto why = s.StartX(640, 480); !why.empty())
                 return why;
             // Desktop icons would cover parts of the picture.
             for (const char* icon : {"computer-icon-visible", "home-icon-visible", "trash-icon-visible",
                                      "volumes-visible"})
                 s.Run({"gsettings", "set", "org.mate.caja.desktop", icon, "false"}, 10000);
             return StartCaja(s);
         },
         [](TTestDesktop& s) { return Restart(s, StartCaja); }},
        {"SwayTwoOutputs", "sway", kTwo,
         [](TTestDesktop& s) {
             if (auto why = Missing({"sway", "swaymsg", "swaybg", "grim"}); !why.empty())
                 return why;
             return s.StartSway(kTwo);
         },
         // sway keeps no wallpaper over a login without a line in its configuration:
         // a plain background, then --restore.
         [](TTestDesktop& s) {
             if (s.Run({"swaymsg", "output * bg #204060 solid_color"}, 10000) != 0)
                 return std::string("swaymsg failed");
             std::string err;
             const int status = s.Run({ProgramPath(), "--restore"}, 30000, nullptr, &err);
             return status == 0 ? std::string() : "--restore failed: " + err;
         }},
    };
}

class RealDesktop : public ::testing::TestWithParam<TDesktop> {};

TEST_P(RealDesktop, ShowsEveryStyleOnEveryMonitor)
{
    const TDesktop& desktop = GetParam();
    TTestDesktop session(desktop.CurrentDesktop);
    if (const std::string why = desktop.Start(session); !why.empty())
        GTEST_SKIP() << desktop.Name << ": " << why;
    const std::string first = session.Root() + "/first.bmp";
    const std::string second = session.Root() + "/second.bmp";
    std::ofstream(first, std::ios::binary) << BlockBmp(200, 120, kFirst);
    std::ofstream(second, std::ios::binary) << BlockBmp(160, 200, kSecond);
    const std::string destination = session.DataHome() + "/shown.bmp";

    auto apply = [&](const std::string& picture, int style) {
        std::string err;
        const int status = session.Run({ProgramPath(), "--set", picture, "--style", std::to_string(style),
                                        "--destination", destination},
                                       60000, nullptr, &err);
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(err.find("warning"), std::string::npos) << err;
        if (std::getenv("MINATERU_TEST_SHOW_LOG"))
            std::cerr << err;
    };
    auto expectShown = [&](int style, const char* when) {
        TWallpaperImage bmp;
        ASSERT_TRUE(ReadBmp(destination, bmp)) << when;
        std::string last;
        TScreenShot shot;
        const bool matched = TTestDesktop::WaitFor(
            [&] {
                shot = session.Capture();
                last = Compare(shot, bmp, ModeOfStyle(style), desktop.Monitors);
                return last.empty();
            },
            20000, 200);
        // MINATERU_TEST_SHOTS names a folder that keeps what a failed comparison saw.
        if (const char* shots = std::getenv("MINATERU_TEST_SHOTS"); !matched && shots && shot.Width > 0) {
            std::ofstream out(std::string(shots) + "/" + desktop.Name + "-" + std::to_string(style) + ".ppm",
                              std::ios::binary);
            out << "P6\n" << shot.Width << " " << shot.Height << "\n255\n";
            for (const uint32_t p : shot.Pixels)
                out << static_cast<char>(p >> 16) << static_cast<char>(p >> 8) << static_cast<char>(p);
        }
        EXPECT_TRUE(matched) << desktop.Name << ", style " << style << ", " << when << ": " << last;
    };

    for (const int style : {1, 2, 3, 0, 4}) {
        SCOPED_TRACE("style " + std::to_string(style));
        apply(first, style);
        expectShown(style, "applied");
    }
    apply(second, 1);
    expectShown(1, "a second picture at the same destination");
    if (const std::string why = desktop.Restart(session); !why.empty())
        ADD_FAILURE() << desktop.Name << ": restart: " << why;
    else
        expectShown(1, "after the desktop program restarted");
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealDesktop, ::testing::ValuesIn(Desktops()),
                         [](const ::testing::TestParamInfo<TDesktop>& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace minateru
