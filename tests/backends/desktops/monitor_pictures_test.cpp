// SPDX-License-Identifier: GPL-2.0-or-later
// A picture for one monitor alone, on each real desktop with monitors of different
// sizes: --list-monitors names them, --set --monitor shows a picture there and keeps
// the others, a restart (or a new login and --restore) keeps it, and an apply for
// every monitor gives it up.
#include "backends/desktops/real_desktops.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace minateru {

namespace {

// Picks by the number of monitors alone, which drops the one- and two-monitor layouts. The test
// below addresses monitors 0 to 2 and lists three expected pictures, so kMixed has to keep exactly
// three.
std::vector<TDesktop> MixedDesktops()
{
    std::vector<TDesktop> mixed;
    for (const TDesktop& desktop : Desktops())
        if (desktop.Monitors.size() == kMixed.size())
            mixed.push_back(desktop);
    return mixed;
}

class MonitorPictures : public ::testing::TestWithParam<TDesktop> {};

TEST_P(MonitorPictures, OneMonitorShowsItsOwnAndTheOthersKeepTheirs)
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

    std::string listing, err;
    ASSERT_EQ(session.Run({ProgramPath(), "--list-monitors"}, 30000, &listing, &err), 0) << err;
    // Each monitor must be listed by name, size and position: on Xorg's dummy driver, a 1920x1080
    // monitor second in the row at x 1920 is expected as "DUMMY1 1920x1080+1920+0".
    for (std::size_t i = 0; i < desktop.Monitors.size(); ++i) {
        const TMonitorRect& m = desktop.Monitors[i];
        EXPECT_NE(listing.find(MonitorName(session, i) + " " + std::to_string(m.Width) + "x" + std::to_string(m.Height) +
                               "+" + std::to_string(m.X) + "+" + std::to_string(m.Y)),
                  std::string::npos)
            << listing;
    }

    // The monitor index counts from 0, and MonitorName turns it into the session's own name. Exit
    // status 0 is not enough, as the program may still report a warning on stderr.
    auto setMonitor = [&](const std::string& picture, std::size_t monitor, int style) {
        const int status = session.Run({ProgramPath(), "--set", picture, "--monitor", MonitorName(session, monitor),
                                        "--style", std::to_string(style)},
                                       60000, nullptr, &err);
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(err.find("warning"), std::string::npos) << err;
    };
    ApplyPicture(session, first, 4, destination);
    setMonitor(second, 1, 2);
    // One entry per monitor, in the order of desktop.Monitors. Because the entries differ,
    // ExpectShown expects a OnePicture desktop's tiles to start at each monitor's corner.
    std::vector<TShownPicture> shown = {{first, 4}, {second, 2}, {first, 4}};
    ExpectShown(session, desktop, shown, "second monitor its own");
    setMonitor(second, 2, 1);
    // Entry 1 stays as it was, so this also checks that a second single-monitor apply keeps the
    // earlier one.
    shown[2] = {second, 1};
    ExpectShown(session, desktop, shown, "third monitor its own");
    // Without a running desktop the comparisons below would only wait out their timeout.
    if (const std::string why = desktop.Restart(session); !why.empty()) {
        ADD_FAILURE() << desktop.Name << ": restart: " << why;
        return;
    }
    ExpectShown(session, desktop, shown, "restarted");
    // No --monitor here, so both monitors' own pictures must give way to the first.
    ApplyPicture(session, first, 3, destination);
    ExpectShown(session, desktop, first, 3, "every monitor again");
}

INSTANTIATE_TEST_SUITE_P(Desktops, MonitorPictures, ::testing::ValuesIn(MixedDesktops()),
                         [](const ::testing::TestParamInfo<TDesktop>& info) { return info.param.Name; });

}  // namespace

}  // namespace minateru
