// SPDX-License-Identifier: GPL-2.0-or-later
// The real program's --set on X, where it reads the screen from the X server and
// starts no Qt platform: the same file, status and words as with Qt's X11 platform
// (which Qt's own -platform option asks for), on every layout of monitors; and a
// screen it cannot paint or a display that cannot be opened refused as before.
#include "platform/files/files.h"
#include "process_tools.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "support/xvfb_server.h"
#include "widgets/display_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace minateru {

namespace {

class ProgramSetDisplay : public ::testing::Test {
protected:
    // The program's run with standard error as its output (LD_DEBUG's lines too).
    TToolResult Set(const std::string& display, const std::vector<std::string>& args,
                    std::map<std::string, std::string> with = {})
    {
        std::map<std::string, std::string> env =
            ProgramEnvironment(display, home.MakeDir("config"), home.MakeDir("data"));
        env["WAYLAND_DISPLAY"] = "";
        env["XDG_SESSION_TYPE"] = "";
        // Else Qt's application says it took a folder of its own.
        env["XDG_RUNTIME_DIR"] = home.MakeDir("runtime");
        chmod(env["XDG_RUNTIME_DIR"].c_str(), 0700);
        for (auto& [key, value] : with)
            env[key] = value;
        std::vector<std::string> command = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null", BuiltProgramPath(),
                                            "--set"};
        command.insert(command.end(), args.begin(), args.end());
        return RunTool(command, env, 60000);
    }
    static void AddMonitor(const std::string& display, const std::string& name, const std::string& geometry)
    {
        ASSERT_EQ(RunTool({"xrandr", "--setmonitor", name, geometry, "none"}, {{"DISPLAY", display}}).status, 0);
    }

    TTempDir home, pictures;
};

}  // namespace

TEST_F(ProgramSetDisplay, WithoutQtsPlatformTheFileAndStatusAreQtsOwn)
{
    TXvfbServer xvfb;
    if (!xvfb.Start(640, 480, 24))
        GTEST_SKIP() << "Xvfb could not start";
    const std::string jpeg = testpictures::MakeJPEG(pictures, "wide.jpg", testpictures::Gradient(900, 500));
    ASSERT_FALSE(jpeg.empty());
    const std::string bmp = pictures.Write("small.bmp", SolidBmp(40, 30, 0xC81E1E));
    const std::string missing = pictures.File("missing.jpg");
    // Qt's primary screen is the primary monitor, else the first: each layout gives
    // the fitted styles another size.
    struct {
        const char* layout;
        std::vector<std::pair<std::string, std::string>> monitors;
    } layouts[] = {
        {"the whole screen", {}},
        {"two monitors, none primary", {{"left", "300/100x480/100+0+0"}, {"right", "340/100x400/100+300+0"}}},
        {"a third one primary", {{"*third", "200/100x150/100+300+0"}}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        for (const auto& [name, geometry] : l.monitors)
            AddMonitor(xvfb.Display(), name, geometry);
        for (const std::string& picture : {jpeg, bmp, missing})
            for (const char* style : {"fit", "fit-smooth", "stretch", "tile"}) {
                SCOPED_TRACE(picture + " " + style);
                const std::string lean = pictures.File("lean.bmp"), qt = pictures.File("qt.bmp");
                const TToolResult own = Set(xvfb.Display(), {picture, "--style", style, "--destination", lean});
                const TToolResult viaQt =
                    Set(xvfb.Display(), {picture, "--style", style, "--destination", qt, "-platform", "xcb"});
                EXPECT_EQ(own.status, viaQt.status) << own.output;
                EXPECT_EQ(own.output, viaQt.output);
                EXPECT_EQ(FileExists(lean), picture != missing);
                EXPECT_EQ(ReadFileBytes(lean), ReadFileBytes(qt));
                std::remove(lean.c_str());
                std::remove(qt.c_str());
            }
    }
}

// No Qt platform plugin is loaded at all, and so none of its fonts and input methods.
TEST_F(ProgramSetDisplay, StartsNoQtPlatformOnX)
{
    TXvfbServer xvfb;
    if (!xvfb.Start(320, 240, 24))
        GTEST_SKIP() << "Xvfb could not start";
    const std::string picture = pictures.Write("p.bmp", SolidBmp(40, 30, 0x1EC81E));
    const TToolResult own = Set(xvfb.Display(), {picture}, {{"LD_DEBUG", "libs"}});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.output.find("libqxcb"), std::string::npos);
    // The check sees the plugin where Qt's platform starts.
    const TToolResult viaQt = Set(xvfb.Display(), {picture, "-platform", "xcb"}, {{"LD_DEBUG", "libs"}});
    EXPECT_EQ(viaQt.status, 0);
    EXPECT_NE(viaQt.output.find("libqxcb"), std::string::npos);
}

TEST_F(ProgramSetDisplay, ScreensItCannotUseAreRefusedInItsOwnWords)
{
    const std::string picture = pictures.Write("p.bmp", SolidBmp(40, 30, 0x1EC81E));
    auto expectRefused = [&](const TToolResult& run, const std::string& text) {
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("qt.qpa"), std::string::npos) << run.output;
        EXPECT_FALSE(FileExists(home.Path() + "/data/minateru/ミナテル.bmp"));
    };
    expectRefused(Set("", {picture}), NoDisplayText());
    expectRefused(Set(":9876", {picture}), NoDisplayText());
    TXvfbServer xvfb;
    if (!xvfb.Start(320, 240, 8))
        GTEST_SKIP() << "Xvfb could not start an 8-bit screen";
    expectRefused(Set(xvfb.Display(), {picture}), UnpaintableScreenText(8));
}

}  // namespace minateru
