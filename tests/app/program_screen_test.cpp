// SPDX-License-Identifier: GPL-2.0-or-later
// The real program on the screens a user may start it on: centred by its frame
// under a window manager; an 8-bit screen and a missing display refused in the
// program's own words with a failing exit status, never a crash or Qt's abort text.
#include "process_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "widgets/display_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace minateru {

namespace {

// The program with its standard error in the output.
TToolResult RunProgram(const std::map<std::string, std::string>& env)
{
    return RunTool({"sh", "-c", "exec \"$0\" 2>&1", BuiltProgramPath()}, env, 20000);
}

void ExpectOwnWordsOnly(const TToolResult& run, const std::string& text, const std::string& what)
{
    EXPECT_EQ(run.status, 1) << what << ": " << run.output;
    EXPECT_NE(run.output.find(text), std::string::npos) << what << ": " << run.output;
    for (const char* qt : {"Reinstall", "plugin", "qt.qpa", "Segmentation"})
        EXPECT_EQ(run.output.find(qt), std::string::npos) << what << ": " << run.output;
}

struct TFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace

TEST(ProgramScreen, NoDisplayIsReportedInTheProgramsOwnWords)
{
    TTempDir home;
    struct {
        const char* what;
        std::string display, platform;
    } cases[] = {
        {"no DISPLAY", "", "xcb"},
        {"no X server there", ":9876", "xcb"},
        {"the platform Qt picks itself", "", ""},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> env =
            ProgramEnvironment(c.display, home.MakeDir("config"), home.MakeDir("data"));
        env["QT_QPA_PLATFORM"] = c.platform;
        env["WAYLAND_DISPLAY"] = "";
        ExpectOwnWordsOnly(RunProgram(env), NoDisplayText(), c.what);
    }
}

TEST(ProgramScreen, EightBitScreenIsRefusedWithoutACrash)
{
    TXvfbServer xvfb;
    if (!xvfb.Start(640, 480, 8))
        GTEST_SKIP() << "Xvfb could not start an 8-bit screen";
    TTempDir home;
    const TToolResult run =
        RunProgram(ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data")));
    ExpectOwnWordsOnly(run, UnpaintableScreenText(8), "8-bit screen");
}

// Under a window manager the frame, borders and title bar included, is centred.
TEST(ProgramScreen, FrameIsCentredUnderAWindowManager)
{
    if (!HasWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    TXvfbServer xvfb;
    if (!xvfb.Start(1024, 768, 24))
        GTEST_SKIP() << "Xvfb could not start";
    TTempDir home, pictures;
    const std::map<std::string, std::string> x{{"DISPLAY", xvfb.Display()}};
    const int wm = StartWindowManager(xvfb.Display(), home.MakeDir("wm"));
    ASSERT_GT(wm, 0) << "openbox did not come up";

    const int pid =
        StartProcess({BuiltProgramPath()},
                     ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data")), pictures.Path());
    ASSERT_GT(pid, 0);
    const std::string window = FindProgramWindow(xvfb.Display());
    ASSERT_FALSE(window.empty());
    auto frame = [&] {
        TFrame f;
        int left = 0, right = 0, top = 0, bottom = 0;
        const std::string extents = RunTool({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}, x).output;
        const std::size_t eq = extents.find('=');
        if (eq == std::string::npos ||
            std::sscanf(extents.c_str() + eq + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
            return f;
        const std::string info = RunTool({"xwininfo", "-id", window}, x).output;
        auto field = [&](const char* name) {
            const std::size_t at = info.find(name);
            return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::string(name).size());
        };
        f.x = field("Absolute upper-left X:") - left;
        f.y = field("Absolute upper-left Y:") - top;
        f.width = field("Width:") + left + right;
        f.height = field("Height:") + top + bottom;
        return f;
    };
    auto centred = [](const TFrame& f) {
        return f.width > 456 - 8 && std::abs(f.x - (1024 - f.width) / 2) <= 1 &&
               std::abs(f.y - (768 - f.height) / 2) <= 1;
    };
    // The window manager frames the window after it is mapped; the program then
    // centres it again by the frame it was told.
    TFrame f = frame();
    for (int i = 0; i < 100 && !centred(f); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        f = frame();
    }
    EXPECT_TRUE(centred(f)) << "frame at " << f.x << "," << f.y << " size " << f.width << "x" << f.height;
    EXPECT_GT(f.height, 457) << "the frame holds a title bar";
    WaitProcess(pid, 1);
    WaitProcess(wm, 1);
}

}  // namespace minateru
