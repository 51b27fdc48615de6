// SPDX-License-Identifier: GPL-2.0-or-later
// The program on the real desktop programs, one test per desktop and style: the style
// applied with the command line, a second picture at the same destination, another
// style and back, the desktop program ended as a logout ends it and started again
// (or, where nothing keeps the wallpaper, a new login and --restore), and another
// style and back in that run; what the desktop draws each time compared with the
// composed BMP placed in its style on each monitor.
#include "backends/desktops/real_desktops.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

namespace minateru {

namespace {

// A style the desktop places otherwise than style and is compared in.
int OtherStyle(const TDesktop& desktop, int style)
{
    for (const int other : {3, 2, 1})
        if (PlacementOfStyle(other) != PlacementOfStyle(style) && !desktop.OwnLayout.count(other))
            return other;
    return style;
}

using TCase = std::tuple<TDesktop, int>;

class RealDesktop : public ::testing::TestWithParam<TCase> {};

TEST_P(RealDesktop, ShowsTheStyleOnEveryMonitor)
{
    const auto& [desktop, style] = GetParam();
    const std::string styleName = kStyleNames[static_cast<std::size_t>(style)];
    if (const auto own = desktop.OwnLayout.find(style); own != desktop.OwnLayout.end())
        GTEST_SKIP() << desktop.Name << ", " << styleName << ": " << own->second;
    TTestDesktop session(desktop.CurrentDesktop);
    if (const std::string why = desktop.Start(session); !why.empty())
        GTEST_SKIP() << desktop.Name << ": " << why;
    const std::string first = session.Root() + "/first.bmp";
    const std::string second = session.Root() + "/second.bmp";
    std::ofstream(first, std::ios::binary) << BlockBmp(200, 120, kFirst);
    std::ofstream(second, std::ios::binary) << BlockBmp(160, 200, kSecond);
    const std::string destination = session.DataHome() + "/shown.bmp";

    auto shows = [&](const std::string& picture, int applied, const std::string& when) {
        ApplyPicture(session, picture, applied, destination);
        ExpectPrimarysComposition(session, desktop, destination, {picture, applied}, styleName + " " + when);
        ExpectShown(session, desktop, picture, applied, styleName + " " + when);
    };
    // Another style that the desktop draws otherwise, and back: some desktop programs
    // keep the style they started with for their whole run.
    auto changeStyle = [&](const std::string& picture, const std::string& when) {
        const int other = OtherStyle(desktop, style);
        shows(picture, other, when + " in " + kStyleNames[static_cast<std::size_t>(other)]);
        shows(picture, style, when + " and back");
    };

    shows(first, style, "applied");
    shows(second, style, "second picture");
    changeStyle(second, "style changed");
    if (const std::string why = desktop.Restart(session); !why.empty()) {
        ADD_FAILURE() << desktop.Name << ": restart: " << why;
        return;
    }
    ExpectShown(session, desktop, second, style, styleName + " restarted");
    changeStyle(first, "style changed after the restart");
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealDesktop, ::testing::Combine(::testing::ValuesIn(Desktops()),
                                                                   ::testing::Range(0, 5)),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    kStyleNames[static_cast<std::size_t>(std::get<1>(info.param))];
                         });

}  // namespace

}  // namespace minateru
