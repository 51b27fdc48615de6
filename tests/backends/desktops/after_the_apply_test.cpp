// SPDX-License-Identifier: GPL-2.0-or-later
// What comes to a desktop after the apply: a monitor plugged in, a new activity, a
// logout after which the desktop program starts in a style of its own. Each shows the
// desktop's own default until the login's --restore, which shows the picture there.
#include "backends/desktops/real_desktops.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace minateru {

namespace {

struct TLaterCase {
    const char* Name;
    // With the monitors it has after the change.
    TDesktop Desktop;
    std::size_t MonitorsBefore;
    int Style;
    // "" when it changed; the desktop then shows what it shows for it.
    std::function<std::string(TTestDesktop&)> Change;
};

void PrintTo(const TLaterCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The second monitor turned on, once the desktop has drawn over it.
std::string PlugInSecondMonitor(TTestDesktop& s)
{
    if (auto why = s.PlugOutput(1); !why.empty())
        return why;
    return TTestDesktop::WaitFor([&] { return s.Capture().Width == 1280 && DrawnOver(s); }, 30000, 200)
               ? ""
               : "the desktop did not draw over the monitor plugged in";
}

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
         1, 3, PlugInSecondMonitor});
    TDesktop lxqt{"LxqtMonitorPluggedIn", "LXQt", kTwo,
                  [](TTestDesktop& s) { return StartLxqt(s, kTwo, 1, "stretch"); }, nullptr};
    all.push_back({"LxqtMonitorPluggedIn", lxqt, 1, 2, PlugInSecondMonitor});
    // pcmanfm-qt in a profile it has not saved yet starts with no picture, and its
    // exit saves that over the recorded style.
    all.push_back({"LxqtLogoutInANewProfile",
                   TDesktop{"LxqtLogoutInANewProfile", "LXQt", kOne,
                            [](TTestDesktop& s) { return StartLxqt(s, kOne, SIZE_MAX, nullptr); }, nullptr},
                   1, 2, [](TTestDesktop& s) { return Restart(s, StartPcmanfmQt); }});
    TDesktop plasma{"PlasmaNewActivity", "KDE", kOne, [](TTestDesktop& s) { return StartPlasma(s, kOne); }, nullptr};
    plasma.PanelBottom = 52;
    plasma.Tiles = TTileGrid::MonitorCentre;
    all.push_back({"PlasmaNewActivity", plasma, 1, 1, SwitchToANewActivity});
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
    before.Monitors.resize(c.MonitorsBefore);
    ApplyPicture(session, picture, c.Style, destination);
    ExpectShown(session, before, picture, c.Style, "applied");
    const std::string why = c.Change(session);
    ASSERT_EQ(why, "");
    EXPECT_EQ(RestoreAsALoginDoes(session), "");
    ExpectShown(session, c.Desktop, picture, c.Style, "restored");
}

INSTANTIATE_TEST_SUITE_P(Desktops, AfterTheApply, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TLaterCase>& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace minateru
