// SPDX-License-Identifier: GPL-2.0-or-later
// The real desktops the tests start, and the comparison of what they show.
#include "backends/desktops/real_desktops.h"

#include "backends/gvariant_text.h"
#include "backends/render.h"
#include "backends/wallpaper_pixels.h"
#include "composition/composer.h"
#include "graphics/readers/picture.h"
#include "support/bmp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

namespace minateru {

namespace fs = std::filesystem;

namespace {

// The program's drawing process, kept so that Restart can end it by its id.
pid_t gDesktopPid = -1;

}  // namespace

std::string ProgramPath()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

std::string BlockBmp(int w, int h, const uint32_t colours[4])
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(colours[(y >= h / 3 ? 2 : 0) + (x >= w / 3 ? 1 : 0)]);
    return MakeBmp(w, h, 24, pixels);
}

namespace {

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > 40 || d < -40)
            return false;
    }
    return true;
}

// What a monitor of w × h should show at (x, y) for the BMP placed as given; false
// where the desktop's own colour shows (outside a centred picture).
bool Expected(const TWallpaperImage& bmp, TPlacement placement, TTileGrid tiles, const TMonitorRect& m, int x,
              int y, uint32_t& colour)
{
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const int w = m.Width;
    const int h = m.Height;
    const int left = (w - bmp.Width) / 2;
    const int top = (h - bmp.Height) / 2;
    switch (placement) {
    case TPlacement::Centre:
        if (x < left || x >= left + bmp.Width || y < top || y >= top + bmp.Height)
            return false;
        colour = bmp.At(x - left, y - top);
        return true;
    case TPlacement::Tile:
        if (tiles == TTileGrid::MonitorCentre)
            colour = bmp.At(wrap(x - left, bmp.Width), wrap(y - top, bmp.Height));
        else if (tiles == TTileGrid::ScreenCorner)
            colour = bmp.At((m.X + x) % bmp.Width, (m.Y + y) % bmp.Height);
        else
            colour = bmp.At(x % bmp.Width, y % bmp.Height);
        return true;
    case TPlacement::Stretch:
        colour = bmp.At(static_cast<int>(static_cast<long long>(x) * bmp.Width / w),
                        static_cast<int>(static_cast<long long>(y) * bmp.Height / h));
        return true;
    }
    return false;
}

// What the screen shows against each monitor's picture placed there: probes on a
// grid, away from colour edges (desktops filter when they scale), from the picture's
// edge when centred and from the panels. "" when all match, else the first difference.
std::string Compare(const TScreenShot& shot, const std::vector<TWallpaperImage>& pictures,
                    const std::vector<TPlacement>& placements, TTileGrid tiles, const TDesktop& desktop)
{
    if (shot.Width <= 0)
        return "no screen shot";
    int probes = 0;
    for (std::size_t i = 0; i < desktop.Monitors.size(); ++i) {
        const TMonitorRect& m = desktop.Monitors[i];
        const TWallpaperImage& bmp = pictures[i];
        auto expected = [&](int x, int y, uint32_t& colour) {
            return Expected(bmp, placements[i], tiles, m, x, y, colour);
        };
        // The grid over the monitor, or over the centred picture where it is smaller.
        int left = 0, top = 0, width = m.Width, height = m.Height;
        if (placements[i] == TPlacement::Centre) {
            left = std::max(0, (m.Width - bmp.Width) / 2);
            top = std::max(0, (m.Height - bmp.Height) / 2);
            width = std::min(m.Width, bmp.Width);
            height = std::min(m.Height, bmp.Height);
        }
        for (int gy = 0; gy < 24; ++gy)
            for (int gx = 0; gx < 32; ++gx) {
                const int x = left + (2 * gx + 1) * width / 64;
                const int y = top + (2 * gy + 1) * height / 48;
                if (i == 0 && (y < desktop.PanelTop || y >= m.Height - desktop.PanelBottom))
                    continue;
                uint32_t want = 0;
                if (!expected(x, y, want))
                    continue;
                bool edge = false;
                for (int d = -6; d <= 6 && !edge; d += 2)
                    for (int e = -6; e <= 6 && !edge; e += 2) {
                        uint32_t near = 0;
                        edge = !expected(std::clamp(x + d, 0, m.Width - 1), std::clamp(y + e, 0, m.Height - 1), near) ||
                               near != want;
                    }
                if (edge)
                    continue;
                ++probes;
                if (m.X + x >= shot.Width || m.Y + y >= shot.Height)
                    return "the screen is smaller than its monitors";
                const uint32_t got = shot.At(m.X + x, m.Y + y);
                if (!Near(got, want)) {
                    std::ostringstream why;
                    why << "monitor " << i + 1 << " at " << x << "," << y << std::hex << ": shown " << got
                        << ", expected " << want;
                    return why.str();
                }
            }
    }
    return probes < 16 * static_cast<int>(desktop.Monitors.size()) ? "too few probes" : "";
}

bool ReadBmp(const std::string& path, TWallpaperImage& image)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadWallpaperImage(bytes, image);
}

std::string Missing(std::initializer_list<const char*> programs)
{
    for (const char* p : programs)
        if (!TTestDesktop::Installed(p))
            return std::string(p) + " is not installed (scripts/packages.txt)";
    return {};
}

// A start that hangs or ends is tried once more: under load gnome-shell now and then
// stops part way through its start-up and never answers. What is tested is the
// picture on the desktop once it runs, not the desktop's own start.
std::string StartProgram(TTestDesktop& s, const std::vector<std::string>& argv,
                         const std::function<bool()>& ready, const char* what, int timeoutMs = 30000)
{
    std::string why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!why.empty())
            std::cerr << why << "\nstarted again\n";
        gDesktopPid = s.Start(argv);
        if (gDesktopPid < 0)
            return std::string(what) + " did not start";
        if (!TTestDesktop::WaitFor([&] { return ready() || !s.Running(gDesktopPid); }, timeoutMs, 200))
            why = std::string(what) + " did not come up in time; its log: " + s.LogTail(gDesktopPid);
        else if (!s.Running(gDesktopPid))
            why = std::string(what) + " ended at start; its log: " + s.LogTail(gDesktopPid);
        else
            return {};
        s.Stop(gDesktopPid, 5000);
    }
    return why;
}

bool BusName(TTestDesktop& s, const std::string& name)
{
    std::string reply;
    return s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                 5000, &reply) == 0 &&
           reply.find("boolean true") != std::string::npos;
}

}  // namespace

bool DrawnOver(TTestDesktop& s)
{
    const TScreenShot shot = s.Capture();
    if (shot.Width <= 0)
        return false;
    // Each monitor: what none covers of a layout of several sizes stays black.
    std::vector<TMonitorRect> monitors = s.Shown();
    if (monitors.empty())
        monitors = {{0, 0, shot.Width, shot.Height}};
    for (const TMonitorRect& m : monitors)
        for (int gy = 0; gy < 4; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                const int x = m.X + (2 * gx + 1) * m.Width / 16, y = m.Y + (2 * gy + 1) * m.Height / 8;
                if (x >= shot.Width || y >= shot.Height || shot.At(x, y) == 0)
                    return false;
            }
    return true;
}

std::string Restart(TTestDesktop& s, const std::function<std::string(TTestDesktop&)>& start)
{
    if (!s.Stop(gDesktopPid, 20000))
        return "the desktop program did not end at SIGTERM";
    return start(s);
}

namespace {

// Sessions where nothing keeps the wallpaper: a new login starts on a plain
// background, and --restore brings the picture back.
std::string LoginAgain(TTestDesktop& s, const std::vector<std::string>& plainBackground)
{
    if (s.Run(plainBackground, 10000) != 0)
        return plainBackground.front() + " failed";
    return RestoreAsALoginDoes(s);
}

// An X server for the desktop: Xvfb for one monitor, Xorg's dummy driver for two
// (GTK and Qt see Xvfb's RandR monitors as one).
std::string StartDisplay(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, std::size_t connected,
                         bool outputs = false)
{
    if (monitors.size() == 1 && !outputs)
        return s.StartX(monitors[0].Width, monitors[0].Height);
    return s.StartXorg(monitors, connected);
}

// What every desktop below needs first: its programs, an X server and a session bus.
std::string StartSession(TTestDesktop& s, const std::vector<TMonitorRect>& monitors,
                         std::initializer_list<const char*> programs, std::size_t connected = SIZE_MAX,
                         bool outputs = false)
{
    if (auto why = Missing(programs); !why.empty())
        return why;
    if (auto why = StartDisplay(s, monitors, connected, outputs); !why.empty())
        return why;
    return s.StartSessionBus();
}

// openbox, once it manages the screen (the root names its check window): a desktop
// started before that sizes its window without it, and the workspaces are not there.
std::string StartOpenbox(TTestDesktop& s)
{
    if (s.Start({"openbox"}) < 0)
        return "openbox did not start";
    std::string check;
    if (!TTestDesktop::WaitFor(
            [&] {
                return s.Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, 5000, &check) == 0 &&
                       check.find("window id") != std::string::npos;
            },
            30000, 100))
        return "openbox did not come up";
    return {};
}

std::string StartXfdesktop(TTestDesktop& s)
{
    // Up once it has written its own backdrops: in a new profile it writes its defaults
    // at start, over any set before.
    return StartProgram(
        s, {"xfdesktop"},
        [&] {
            std::string listing;
            return BusName(s, "org.xfce.xfdesktop") &&
                   s.Run({"xfconf-query", "-c", "xfce4-desktop", "-l"}, 5000, &listing) == 0 &&
                   listing.find("/last-image") != std::string::npos && DrawnOver(s);
        },
        "xfdesktop");
}

}  // namespace

std::string StartXfce(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, std::size_t connected)
{
    if (auto why =
            StartSession(s, monitors, {"xfdesktop", "xfconf-query", "dbus-daemon", "openbox", "xprop"}, connected);
        !why.empty())
        return why;
    // xfdesktop sizes its window to the screen only under a window manager.
    if (auto why = StartOpenbox(s); !why.empty())
        return why;
    // Desktop icons would cover parts of the picture.
    s.Run({"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "--create", "-t", "int", "-s", "0"},
          10000);
    return StartXfdesktop(s);
}

std::string StartPcmanfmQt(TTestDesktop& s)
{
    return StartProgram(
        s, {"pcmanfm-qt", "--desktop", "--profile=lxqt"}, [&] { return BusName(s, "org.pcmanfm.PCManFM"); },
        "pcmanfm-qt");
}

std::string StartLxqt(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, std::size_t connected,
                      const char* profileStyle)
{
    if (auto why = StartSession(s, monitors, {"pcmanfm-qt", "dbus-daemon"}, connected); !why.empty())
        return why;
    if (profileStyle) {
        fs::create_directories(s.ConfigHome() + "/pcmanfm-qt/lxqt");
        std::ofstream(s.ConfigHome() + "/pcmanfm-qt/lxqt/settings.conf")
            << "[Desktop]\nBgColor=#000000\nWallpaper=/usr/share/lxqt/wallpapers/waves-logo.png\nWallpaperMode="
            << profileStyle << "\n";
    }
    return StartPcmanfmQt(s);
}

namespace {

// GNOME and Cinnamon lay out the dummy outputs in their largest mode unless their
// display configuration says otherwise, as the display settings write it.
void WriteGnomeMonitors(TTestDesktop& s, int scale, const std::string& file = "monitors.xml")
{
    // One configuration for the first output alone, the first two, and so on: for each
    // set of monitors plugged in.
    std::ostringstream xml;
    xml << "<monitors version=\"2\">";
    for (std::size_t n = 1; n <= s.Outputs().size(); ++n) {
        xml << "<configuration>";
        for (std::size_t i = 0; i < n; ++i) {
            const TMonitorRect& m = s.Outputs()[i];
            char rate[32];
            std::snprintf(rate, sizeof rate, "%.3f", DummyRefresh(m.Width, m.Height));
            xml << "<logicalmonitor><x>" << m.X << "</x><y>" << m.Y << "</y><scale>" << scale << "</scale>"
                << (i == 0 ? "<primary>yes</primary>" : "") << "<monitor><monitorspec><connector>DUMMY" << i
                << "</connector><vendor>unknown</vendor><product>unknown</product><serial>unknown</serial>"
                << "</monitorspec><mode><width>" << m.Width << "</width><height>" << m.Height << "</height><rate>"
                << rate << "</rate></mode></monitor></logicalmonitor>";
        }
        xml << "</configuration>";
    }
    xml << "</monitors>\n";
    std::ofstream(s.ConfigHome() + "/" + file) << xml.str();
}

std::string StartCaja(TTestDesktop& s)
{
    return StartProgram(
        s, {"caja", "--force-desktop", "--no-default-window"},
        [&] { return BusName(s, "org.mate.Caja") && DrawnOver(s); }, "caja");
}

std::string StartMate(TTestDesktop& s, const std::vector<TMonitorRect>& monitors)
{
    if (auto why = StartSession(s, monitors, {"caja", "dbus-daemon", "gsettings"}); !why.empty())
        return why;
    // Desktop icons would cover parts of the picture.
    for (const char* icon : {"computer-icon-visible", "home-icon-visible", "trash-icon-visible", "volumes-visible"})
        s.Run({"gsettings", "set", "org.mate.caja.desktop", icon, "false"}, 10000);
    return StartCaja(s);
}

// The whole Cinnamon session: the shell itself draws the background.
std::string StartCinnamonSession(TTestDesktop& s)
{
    return StartProgram(
        s, {"cinnamon-session", "--session", "cinnamon"}, [&] { return BusName(s, "org.Cinnamon"); }, "Cinnamon",
        60000);
}

// Cinnamon's own logout: on a SIGTERM of the session its launcher may see the shell
// die of the signal and start its fallback with a crash notice over the screen.
std::string LogOutOfCinnamon(TTestDesktop& s)
{
    s.Run({"cinnamon-session-quit", "--logout", "--force", "--no-prompt"}, 10000);
    if (!TTestDesktop::WaitFor([&] { return !s.Running(gDesktopPid); }, 20000, 100))
        return "the Cinnamon session did not log out";
    return Restart(s, StartCinnamonSession);
}

std::string StartCinnamon(TTestDesktop& s, const std::vector<TMonitorRect>& monitors)
{
    if (auto why = StartSession(s, monitors, {"cinnamon-session", "cinnamon", "dbus-daemon", "gsettings"});
        !why.empty())
        return why;
    if (auto why = s.StartSystemBus(); !why.empty())
        return why;
    if (!s.Outputs().empty())
        WriteGnomeMonitors(s, 1, "cinnamon-monitors.xml");
    // nemo refuses to run as root otherwise; its icons would cover parts of the picture.
    s.Run({"gsettings", "set", "org.nemo.preferences", "treat-root-as-normal", "true"}, 10000);
    s.Run({"gsettings", "set", "org.nemo.desktop", "show-desktop-icons", "false"}, 10000);
    return StartCinnamonSession(s);
}

std::string OverviewActive(TTestDesktop& s)
{
    std::string reply;
    s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.gnome.Shell", "/org/gnome/Shell",
           "org.freedesktop.DBus.Properties.Get", "string:org.gnome.Shell", "string:OverviewActive"},
          5000, &reply);
    return reply.find("boolean true") != std::string::npos    ? "true"
           : reply.find("boolean false") != std::string::npos ? "false"
                                                               : "";
}

// The shell is up once it answers on the bus; it then opens its overview over the
// desktop, which is closed. Under load a restarted shell once opened none in a minute:
// then it is taken as it is.
std::string CloseOverview(TTestDesktop& s);

std::string StartGnomeShell(TTestDesktop& s)
{
    if (auto why = StartProgram(
            s, {"gnome-shell", "--x11", "--replace"}, [&] { return !OverviewActive(s).empty(); }, "gnome-shell",
            60000);
        !why.empty())
        return why;
    return CloseOverview(s);
}

std::string CloseOverview(TTestDesktop& s)
{
    if (!TTestDesktop::WaitFor([&] { return OverviewActive(s) == "true"; }, 15000, 200))
        return {};
    s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.gnome.Shell", "/org/gnome/Shell",
           "org.freedesktop.DBus.Properties.Set", "string:org.gnome.Shell", "string:OverviewActive",
           "variant:boolean:false"},
          5000);
    if (!TTestDesktop::WaitFor([&] { return OverviewActive(s) == "false"; }, 10000, 200))
        return "the GNOME Shell overview did not close";
    return {};
}

}  // namespace

std::string StartGnome(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, int scale,
                       std::size_t connected)
{
    s.SetEnv("LIBGL_ALWAYS_SOFTWARE", "1");
    if (auto why = StartSession(s, monitors, {"gnome-shell", "dbus-daemon", "gsettings"}, connected, scale != 1);
        !why.empty())
        return why;
    if (!s.Outputs().empty())
        WriteGnomeMonitors(s, scale);
    if (scale != 1)
        s.Run({"gsettings", "set", "org.gnome.desktop.interface", "scaling-factor", std::to_string(scale)}, 10000);
    // Without a system bus the shell's background code fails and nothing is drawn.
    if (auto why = s.StartSystemBus(); !why.empty())
        return why;
    // Its notices (no screen lock without its display manager) would cover the picture.
    s.Run({"gsettings", "set", "org.gnome.desktop.notifications", "show-banners", "false"}, 10000);
    s.Run({"gsettings", "set", "org.gnome.desktop.screensaver", "lock-enabled", "false"}, 10000);
    return StartGnomeShell(s);
}

namespace {

// The headless shell's one virtual monitor at the scale, as the display settings set
// it: GNOME's display configuration applied for the session.
std::string ScaleGnomeMonitor(TTestDesktop& s, int scale)
{
    const std::vector<std::string> call = {"gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig",
                                           "--object-path", "/org/gnome/Mutter/DisplayConfig", "--method"};
    auto state = [&] {
        std::vector<std::string> argv = call;
        argv.push_back("org.gnome.Mutter.DisplayConfig.GetCurrentState");
        std::string reply;
        s.Run(argv, 10000, &reply);
        return ParseGVariantText(reply);
    };
    const std::optional<TGVariant> now = state();
    if (!now)
        return "GNOME did not tell its monitors";
    std::string mode;
    for (const TGVariant& m : (*now)[1][0][1].Items)
        if (const TGVariant* current = m[6].Find("is-current"); current && current->Number != 0)
            mode = m[0].Text;
    std::vector<std::string> apply = call;
    apply.insert(apply.end(), {"org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig",
                               std::to_string(static_cast<long long>((*now)[0].Number)), "1",
                               "[(0, 0, " + std::to_string(scale) + ".0, uint32 0, true, [('" + (*now)[1][0][0][0].Text +
                                   "', '" + mode + "', @a{sv} {})])]",
                               "@a{sv} {}"});
    if (s.Run(apply, 10000) != 0)
        return "GNOME did not take the scale";
    return TTestDesktop::WaitFor(
               [&] {
                   const std::optional<TGVariant> later = state();
                   return later && (*later)[2][0][2].Number == scale;
               },
               10000, 200)
               ? ""
               : "GNOME did not scale its monitor";
}

std::string StartGnomeShellOnWayland(TTestDesktop& s, const TMonitorRect& m, int scale)
{
    if (auto why = StartProgram(s,
                                {"gnome-shell", "--wayland", "--headless", "--no-x11", "--virtual-monitor",
                                 std::to_string(m.Width) + "x" + std::to_string(m.Height)},
                                [&] { return !OverviewActive(s).empty(); }, "gnome-shell on Wayland", 60000);
        !why.empty())
        return why;
    if (!s.UseWaylandSocket())
        return "gnome-shell on Wayland made no socket";
    if (auto why = ScaleGnomeMonitor(s, scale); !why.empty())
        return why;
    return CloseOverview(s);
}

// GNOME on Wayland, headless, with one virtual monitor: its screen read through the
// shell's own screen shot.
std::string StartGnomeWayland(TTestDesktop& s, const TMonitorRect& m, int scale)
{
    s.SetEnv("LIBGL_ALWAYS_SOFTWARE", "1");
    s.SetEnv("XDG_SESSION_TYPE", "wayland");
    s.SetEnv("QT_QPA_PLATFORM", "wayland");
    if (auto why = Missing({"gnome-shell", "dbus-daemon", "gsettings", "gdbus"}); !why.empty())
        return why;
    if (auto why = s.StartSessionBus(); !why.empty())
        return why;
    if (auto why = s.StartSystemBus(); !why.empty())
        return why;
    s.Run({"gsettings", "set", "org.gnome.desktop.notifications", "show-banners", "false"}, 10000);
    s.Run({"gsettings", "set", "org.gnome.desktop.screensaver", "lock-enabled", "false"}, 10000);
    s.SetCaptureCommand({MINATERU_HELPER_GNOME_SCREENSHOT});
    return StartGnomeShellOnWayland(s, m, scale);
}

bool PlasmaHasDesktops(TTestDesktop& s)
{
    std::string reply;
    return s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
                  "org.kde.PlasmaShell.evaluateScript", "string:print(desktops().length > 0)"},
                 5000, &reply) == 0 &&
           reply.find("true") != std::string::npos;
}

std::string StartPlasmashell(TTestDesktop& s)
{
    return StartProgram(
        s, {"plasmashell", "--no-respawn"}, [&] { return PlasmaHasDesktops(s); }, "plasmashell", 60000);
}

}  // namespace

std::string StartPlasma(TTestDesktop& s, const std::vector<TMonitorRect>& monitors)
{
    s.SetEnv("LIBGL_ALWAYS_SOFTWARE", "1");
    if (auto why = StartSession(s, monitors, {"plasmashell", "dbus-daemon", "openbox", "xprop"}); !why.empty())
        return why;
    // No kwin_x11 in the packages: openbox manages the windows.
    if (auto why = StartOpenbox(s); !why.empty())
        return why;
    return StartPlasmashell(s);
}

std::vector<TDesktop> Desktops()
{
    std::vector<TDesktop> all;
    for (const auto& monitors : {kTwo, kMixed}) {
        const bool two = monitors.size() == 2;
        all.push_back(TDesktop{two ? "BareX11TwoMonitors" : "BareX11MixedMonitors", "", monitors,
                               [monitors](TTestDesktop& s) {
                                   int width = 0, height = 0;
                                   for (const TMonitorRect& m : monitors) {
                                       width = std::max(width, m.X + m.Width);
                                       height = std::max(height, m.Y + m.Height);
                                   }
                                   return s.StartX(width, height, monitors);
                               },
                               [](TTestDesktop& s) { return LoginAgain(s, {"xsetroot", "-solid", "#204060"}); }});
    }
    for (const auto& monitors : {kOne, kTwo, kMixed}) {
        const std::string layout = monitors.size() == 1 ? "" : monitors.size() == 2 ? "TwoMonitors" : "MixedMonitors";
        auto name = [&](const char* desktop) { return desktop + layout; };
        all.push_back(TDesktop{name("Xfce"), "XFCE", monitors,
                       [monitors](TTestDesktop& s) { return StartXfce(s, monitors); },
                       [](TTestDesktop& s) { return Restart(s, StartXfdesktop); }});
        TDesktop mate{name("Mate"), "MATE", monitors,
                      [monitors](TTestDesktop& s) { return StartMate(s, monitors); },
                      [](TTestDesktop& s) { return Restart(s, StartCaja); }};
        // caja draws one background over the whole screen.
        mate.Tiles = TTileGrid::ScreenCorner;
        mate.OnePicture = true;
        all.push_back(mate);
        TDesktop cinnamon{name("Cinnamon"), "X-Cinnamon", monitors,
                          [monitors](TTestDesktop& s) { return StartCinnamon(s, monitors); },
                          LogOutOfCinnamon};
        cinnamon.PanelBottom = 48;
        // So does the Cinnamon shell.
        cinnamon.Tiles = TTileGrid::ScreenCorner;
        cinnamon.OnePicture = true;
        all.push_back(cinnamon);
        TDesktop gnome{name("Gnome"), "GNOME", monitors,
                       [monitors](TTestDesktop& s) { return StartGnome(s, monitors); },
                       [](TTestDesktop& s) { return Restart(s, StartGnomeShell); }};
        gnome.PanelTop = 40;
        gnome.OnePicture = true;
        gnome.OwnLayout[2] = "GNOME Shell 43 draws tiles enlarged under software rendering, also with a picture "
                              "set by hand (its own drawing)";
        all.push_back(gnome);
        TDesktop plasma{name("Plasma"), "KDE", monitors,
                        [monitors](TTestDesktop& s) { return StartPlasma(s, monitors); },
                        [](TTestDesktop& s) { return Restart(s, StartPlasmashell); }};
        plasma.PanelBottom = 52;
        plasma.Tiles = TTileGrid::MonitorCentre;
        all.push_back(plasma);
        TDesktop lxqt{name("Lxqt"), "LXQt", monitors,
                      // A profile where the user once chose the centred style: pcmanfm-qt
                      // starts each run in it whatever it is told while it runs.
                      [monitors](TTestDesktop& s) { return StartLxqt(s, monitors, SIZE_MAX, "center"); },
                      [](TTestDesktop& s) { return Restart(s, StartPcmanfmQt); }};
        all.push_back(lxqt);
    }
    // GNOME at scale 2, where it draws a centred picture at another size and tiles
    // enlarged: the program hands it one picture over the layout in each style.
    TDesktop gnome2{"GnomeScale2", "GNOME", kLarge, [](TTestDesktop& s) { return StartGnome(s, kLarge, 2); },
                    [](TTestDesktop& s) { return Restart(s, StartGnomeShell); }};
    gnome2.PanelTop = 80;
    gnome2.OnePicture = true;
    all.push_back(gnome2);
    TDesktop wayland{"GnomeWaylandScale2", "GNOME", kLarge,
                     [](TTestDesktop& s) { return StartGnomeWayland(s, kLarge[0], 2); },
                     [](TTestDesktop& s) {
                         return Restart(s, [](TTestDesktop& t) { return StartGnomeShellOnWayland(t, kLarge[0], 2); });
                     }};
    wayland.PanelTop = 80;
    wayland.OnePicture = true;
    all.push_back(wayland);
    // swaybg draws at the output's device pixels, whatever its scale.
    all.push_back(TDesktop{"SwayScale2", "sway", kLarge,
                           [](TTestDesktop& s) {
                               if (auto why = Missing({"sway", "swaymsg", "swaybg", "grim"}); !why.empty())
                                   return why;
                               return s.StartSway(kLarge, "output HEADLESS-1 scale 2\n");
                           },
                           [](TTestDesktop& s) { return LoginAgain(s, {"swaymsg", "output * bg #204060 solid_color"}); }});
    for (const auto& monitors : {kTwo, kMixed})
        all.push_back(TDesktop{monitors.size() == 2 ? "SwayTwoOutputs" : "SwayMixedOutputs", "sway", monitors,
                               [monitors](TTestDesktop& s) {
                                   if (auto why = Missing({"sway", "swaymsg", "swaybg", "grim"}); !why.empty())
                                       return why;
                                   return s.StartSway(monitors);
                               },
                               // sway keeps no wallpaper over a login without a line in its configuration.
                               [](TTestDesktop& s) {
                                   return LoginAgain(s, {"swaymsg", "output * bg #204060 solid_color"});
                               }});
    return all;
}

void ApplyPicture(TTestDesktop& s, const std::string& picture, int style, const std::string& destination)
{
    std::string err;
    const int status =
        s.Run({ProgramPath(), "--set", picture, "--style", std::to_string(style), "--destination", destination}, 60000,
              nullptr, &err);
    EXPECT_EQ(status, 0) << err;
    // A warning, in whichever language the session gives the program.
    EXPECT_EQ(err.find("minateru: "), std::string::npos) << err;
    if (std::getenv("MINATERU_TEST_SHOW_LOG"))
        std::cerr << err;
}

std::string RestoreAsALoginDoes(TTestDesktop& s)
{
    std::string err;
    const int status = s.Run({ProgramPath(), "--restore"}, 30000, nullptr, &err);
    return status == 0 && err.empty() ? std::string() : "--restore failed: " + err;
}

namespace {

// The program's own composition of the picture in the style for a monitor of w × h.
TWallpaperImage ComposedFor(TTestDesktop& s, const TShownPicture& shown, int w, int h)
{
    const std::string file = s.Root() + "/expected-" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
    TWallpaperImage image;
    try {
        TPicture picture;
        picture.LoadFromFile(shown.Picture);
        ComposeWallpaper(picture.Graphic(), shown.Style, w, h, file, {}, {});
    } catch (const std::exception& error) {
        ADD_FAILURE() << shown.Picture << " cannot be composed: " << error.what();
        return image;
    }
    EXPECT_TRUE(ReadBmp(file, image)) << file;
    return image;
}

}  // namespace

void ExpectPrimarysComposition(TTestDesktop& s, const TDesktop& desktop, const std::string& destination,
                               const TShownPicture& shown, const std::string& label)
{
    const TMonitorRect& primary = desktop.Monitors.front();
    ComposedFor(s, shown, primary.Width, primary.Height);
    const std::string composed =
        s.Root() + "/expected-" + std::to_string(primary.Width) + "x" + std::to_string(primary.Height) + ".bmp";
    std::ifstream a(destination, std::ios::binary), b(composed, std::ios::binary);
    const std::string made((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string expected((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(made == expected) << desktop.Name << ", " << label << ": the destination (" << made.size()
                                  << " bytes) is not the composition for the primary monitor (" << expected.size()
                                  << " bytes)";
}

std::string MonitorName(const TTestDesktop& s, std::size_t i)
{
    if (s.Wayland())
        return "HEADLESS-" + std::to_string(i + 1);
    if (!s.Outputs().empty())
        return "DUMMY" + std::to_string(i);
    return "monitor" + std::to_string(i + 1);
}

void ExpectShown(TTestDesktop& s, const TDesktop& desktop, const std::string& picture, int style,
                 const std::string& label)
{
    ExpectShown(s, desktop, std::vector<TShownPicture>(desktop.Monitors.size(), TShownPicture{picture, style}), label);
}

void ExpectShown(TTestDesktop& s, const TDesktop& desktop, const std::vector<TShownPicture>& monitors,
                 const std::string& label)
{
    ASSERT_EQ(monitors.size(), desktop.Monitors.size()) << label;
    std::vector<TWallpaperImage> pictures;
    std::vector<TPlacement> placements;
    bool differ = false;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        pictures.push_back(ComposedFor(s, monitors[i], desktop.Monitors[i].Width, desktop.Monitors[i].Height));
        placements.push_back(PlacementOfStyle(monitors[i].Style));
        differ = differ || monitors[i].Picture != monitors[0].Picture || monitors[i].Style != monitors[0].Style;
        ASSERT_GT(pictures.back().Width, 0) << label;
    }
    const TTileGrid tiles = desktop.OnePicture && differ ? TTileGrid::MonitorCorner : desktop.Tiles;
    std::string last;
    TScreenShot shot;
    const bool matched = TTestDesktop::WaitFor(
        [&] {
            shot = s.Capture();
            last = Compare(shot, pictures, placements, tiles, desktop);
            return last.empty();
        },
        30000, 250);
    // MINATERU_TEST_SHOTS names a folder that keeps what each comparison saw.
    if (const char* shots = std::getenv("MINATERU_TEST_SHOTS"); shots && shot.Width > 0) {
        std::string name = std::string(desktop.Name) + "-" + label + ".ppm";
        std::replace(name.begin(), name.end(), ' ', '-');
        std::ofstream out(std::string(shots) + "/" + name, std::ios::binary);
        out << "P6\n" << shot.Width << " " << shot.Height << "\n255\n";
        for (const uint32_t p : shot.Pixels)
            out << static_cast<char>(p >> 16) << static_cast<char>(p >> 8) << static_cast<char>(p);
    }
    EXPECT_TRUE(matched) << desktop.Name << ", " << label << ": " << last
                         << "; the desktop program's log: " << s.LogTail(gDesktopPid);
}

}  // namespace minateru
