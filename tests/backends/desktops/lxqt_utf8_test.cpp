// SPDX-License-Identifier: GPL-2.0-or-later
// pcmanfm-qt reads its command line and its settings as UTF-8: a data folder and a
// destination whose paths are not UTF-8 still show the picture, while it runs and
// when it starts after the program has recorded the picture for it.
#include "backends/desktops/solid_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace minateru {

namespace {

namespace fs = std::filesystem;

pid_t StartPcmanfmQt(TTestDesktop& s)
{
    const pid_t pid = s.Start({"pcmanfm-qt", "--desktop", "--profile=lxqt"});
    if (pid < 0 || !TTestDesktop::WaitFor([&] { return SessionBusHasName(s, "org.pcmanfm.PCManFM"); }, 30000, 200))
        return -1;
    return pid;
}

TEST(LxqtUtf8, PathsThatAreNotUtf8AreShownFromAUtf8Copy)
{
    TTestDesktop session("LXQt");
    for (const char* program : {"pcmanfm-qt", "dbus-daemon", "Xvfb", "xsetroot"})
        if (!TTestDesktop::Installed(program))
            GTEST_SKIP() << program << " is not installed (scripts/packages.txt)";
    if (const std::string why = session.StartX(320, 240); !why.empty())
        GTEST_SKIP() << why;
    if (const std::string why = session.StartSessionBus(); !why.empty())
        GTEST_SKIP() << why;
    const std::string data = session.Root() + "/j\xfcrgen";
    fs::create_directories(data);
    session.SetEnv("XDG_DATA_HOME", data);
    fs::create_directories(session.Root() + "/w\xe4nde");
    auto apply = [&](uint32_t colour) {
        const std::string picture = session.Root() + "/p.bmp";
        std::ofstream(picture, std::ios::binary) << SolidBmp(colour);
        std::string err;
        EXPECT_EQ(session.Run({ProgramPath(), "--set", picture, "--style", "3", "--destination",
                               session.Root() + "/w\xe4nde/w.bmp"},
                              60000, nullptr, &err),
                  0)
            << err;
    };

    // Recorded while pcmanfm-qt is not running, shown once it starts.
    apply(0x20A0E0);
    // The bare root window showed it meanwhile; what follows must be pcmanfm-qt's.
    ASSERT_EQ(session.Run({"xsetroot", "-solid", "#204060"}, 10000), 0);
    pid_t desktop = StartPcmanfmQt(session);
    ASSERT_GT(desktop, 0) << "pcmanfm-qt did not come up";
    EXPECT_EQ(ShowsColour(session, 0x20A0E0), "") << "recorded for a later start";

    // Handed to the running pcmanfm-qt, and kept for its next start.
    apply(0xE0A020);
    EXPECT_EQ(ShowsColour(session, 0xE0A020), "") << "handed to the running desktop";
    kill(-desktop, SIGKILL);
    session.Stop(desktop);
    desktop = StartPcmanfmQt(session);
    ASSERT_GT(desktop, 0) << "pcmanfm-qt did not come up again";
    EXPECT_EQ(ShowsColour(session, 0xE0A020), "") << "after a restart";
}

}  // namespace

}  // namespace minateru
