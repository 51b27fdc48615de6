// SPDX-License-Identifier: GPL-2.0-or-later
// What comes to a desktop after the apply: a monitor plugged in (of the size of the
// others, or of another), a monitor resized, a new activity, a logout after which the
// desktop program starts in a style of its own. Each shows the desktop's own default
// until the login's --restore, or --restore --watch running since the apply, which
// shows the picture there, composed for the monitors as they are now.
#include "backends/desktops/real_desktops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace minateru {

namespace {

struct TLaterCase {
    const char* Name;
    // With the monitors it has after the change.
    TDesktop Desktop;
    std::vector<TMonitorRect> Before;  // the monitors at the apply
    int Style;
    // "" when it changed; the desktop then shows what it shows for it.
    std::function<std::string(TTestDesktop&)> Change;
    // Followed by --restore --watch, started after the apply, not by a login's --restore.
    bool Watch = false;
};

void PrintTo(const TLaterCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The next monitor turned on, once the screen holds it and, where a desktop draws
// there, it has drawn over it.
std::function<std::string(TTestDesktop&)> PlugIn(std::size_t output, bool drawn = true)
{
    return [output, drawn](TTestDesktop& s) {
        if (auto why = s.PlugOutput(output); !why.empty())
            return why;
        const TMonitorRect& m = s.Outputs()[output];
        return TTestDesktop::WaitFor([&] { return s.Capture().Width == m.X + m.Width && (!drawn || DrawnOver(s)); },
                                     30000, 200)
                   ? std::string()
                   : std::string("the monitor plugged in did not show");
    };
}

const std::vector<TMonitorRect> kPlugged = {kMixed[0], kMixed[1]};

std::string PlasmaDesktopCount(TTestDesktop& s)
{
    std::string reply;
    s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
           "org.kde.PlasmaShell.evaluateScript", "string:print(\"desktops \" + desktops().length)"},
          5000, &reply);
    const std::size_t at = reply.find("desktops ");
    return at == std::string::npos ? "" : reply.substr(at, reply.find('"', at) - at);
}

// A new activity, made the current one as the activity switcher does.
std::string SwitchToANewActivity(TTestDesktop& s)
{
    const std::string before = PlasmaDesktopCount(s);
    std::string reply;
    if (s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.ActivityManager",
               "/ActivityManager/Activities", "org.kde.ActivityManager.Activities.AddActivity", "string:Later"},
              10000, &reply) != 0)
        return "the activity manager made no activity";
    const std::size_t open = reply.find("string \"");
    if (open == std::string::npos)
        return "the activity manager gave no id: " + reply;
    const std::string id = reply.substr(open + 8, reply.find('"', open + 8) - open - 8);
    if (s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.ActivityManager",
               "/ActivityManager/Activities", "org.kde.ActivityManager.Activities.SetCurrentActivity", "string:" + id},
              10000) != 0)
        return "the activity manager did not switch";
    // Plasma makes the activity's desktop once it is the current one.
    return TTestDesktop::WaitFor([&] { return PlasmaDesktopCount(s) != before; }, 30000, 200)
               ? ""
               : "Plasma made no desktop for the new activity";
}

std::vector<TLaterCase> Cases()
{
    std::vector<TLaterCase> all;
    all.push_back(
        {"XfceMonitorPluggedIn",
         TDesktop{"XfceMonitorPluggedIn", "XFCE", kTwo, [](TTestDesktop& s) { return StartXfce(s, kTwo, 1); }, nullptr},
         {kTwo[0]}, 3, PlugIn(1)});
    all.push_back({"XfceMonitorOfAnotherSizePluggedIn",
                   TDesktop{"XfceMonitorOfAnotherSizePluggedIn", "XFCE", kPlugged,
                            [](TTestDesktop& s) { return StartXfce(s, kPlugged, 1); }, nullptr},
                   {kPlugged[0]}, 4, PlugIn(1)});
    // GNOME keeps its own picture over a login, but the program's made for one monitor
    // is made again for the monitors of now.
    TDesktop gnome{"GnomeMonitorOfAnotherSizePluggedIn", "GNOME", kPlugged,
                   [](TTestDesktop& s) { return StartGnome(s, kPlugged, 1, 1); }, nullptr};
    gnome.PanelTop = 40;
    gnome.OnePicture = true;
    all.push_back({"GnomeMonitorOfAnotherSizePluggedIn", gnome, {kPlugged[0]}, 4, PlugIn(1, false)});
    TDesktop lxqt{"LxqtMonitorPluggedIn", "LXQt", kTwo,
                  [](TTestDesktop& s) { return StartLxqt(s, kTwo, 1, "stretch"); }, nullptr};
    all.push_back({"LxqtMonitorPluggedIn", lxqt, {kTwo[0]}, 2, PlugIn(1)});
    // pcmanfm-qt in a profile it has not saved yet starts with no picture, and its
    // exit saves that over the recorded style.
    all.push_back({"LxqtLogoutInANewProfile",
                   TDesktop{"LxqtLogoutInANewProfile", "LXQt", kOne,
                            [](TTestDesktop& s) { return StartLxqt(s, kOne, SIZE_MAX, nullptr); }, nullptr},
                   kOne, 2, [](TTestDesktop& s) { return Restart(s, StartPcmanfmQt); }});
    TDesktop plasma{"PlasmaNewActivity", "KDE", kOne, [](TTestDesktop& s) { return StartPlasma(s, kOne); }, nullptr};
    plasma.PanelBottom = 52;
    plasma.Tiles = TTileGrid::MonitorCentre;
    all.push_back({"PlasmaNewActivity", plasma, kOne, 1, SwitchToANewActivity});
    // Nothing keeps the wallpaper of a bare X server or of sway for a new monitor.
    all.push_back({"BareX11MonitorOfAnotherSizePluggedIn",
                   TDesktop{"BareX11", "", kPlugged, [](TTestDesktop& s) { return s.StartXorg(kPlugged, 1); }, nullptr},
                   {kMixed[0]}, 0, PlugIn(1, false)});
    all.push_back({"BareX11WatchFollowsMonitorsPluggedIn",
                   TDesktop{"BareX11", "", kMixed, [](TTestDesktop& s) { return s.StartXorg(kMixed, 1); }, nullptr},
                   {kMixed[0]}, 4,
                   [](TTestDesktop& s) {
                       for (const std::size_t output : {1, 2})
                           if (auto why = PlugIn(output, false)(s); !why.empty())
                               return why;
                       return std::string();
                   },
                   true});
    const std::vector<TMonitorRect> sway = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    all.push_back({"SwayWatchFollowsAnOutputResized",
                   TDesktop{"Sway", "sway", {sway[0], {1920, 0, 1080, 1920}},
                            [sway](TTestDesktop& s) { return s.StartSway(sway); }, nullptr},
                   sway, 0,
                   [](TTestDesktop& s) {
                       return s.Run({"swaymsg", "output HEADLESS-2 resolution 1080x1920"}, 10000) == 0
                                  ? ""
                                  : "sway did not resize the output";
                   },
                   true});
    return all;
}

class AfterTheApply : public ::testing::TestWithParam<TLaterCase> {};

TEST_P(AfterTheApply, RestoreShowsThePictureThere)
{
    const TLaterCase& c = GetParam();
    TTestDesktop session(c.Desktop.CurrentDesktop);
    if (const std::string why = c.Desktop.Start(session); !why.empty())
        GTEST_SKIP() << c.Name << ": " << why;
    const std::string picture = session.Root() + "/picture.bmp";
    std::ofstream(picture, std::ios::binary) << BlockBmp(200, 120, kFirst);
    const std::string destination = session.DataHome() + "/shown.bmp";
    TDesktop before = c.Desktop;
    before.Monitors = c.Before;
    ApplyPicture(session, picture, c.Style, destination);
    ExpectShown(session, before, picture, c.Style, "applied");
    if (c.Watch) {
        // Watching once its first restore has rewritten the program's values.
        const std::string values = session.ConfigHome() + "/minateru/monitors.ini";
        const auto written = std::filesystem::last_write_time(values);
        ASSERT_GT(session.Start({ProgramPath(), "--restore", "--watch"}), 0);
        ASSERT_TRUE(TTestDesktop::WaitFor([&] { return std::filesystem::last_write_time(values) != written; }, 20000));
    }
    const std::string why = c.Change(session);
    ASSERT_EQ(why, "");
    if (!c.Watch) {
        EXPECT_EQ(RestoreAsALoginDoes(session), "");
    }
    ExpectShown(session, c.Desktop, picture, c.Style, c.Watch ? "followed" : "restored");
}

INSTANTIATE_TEST_SUITE_P(Desktops, AfterTheApply, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TLaterCase>& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace minateru
