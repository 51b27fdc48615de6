// SPDX-License-Identifier: GPL-2.0-or-later
// Two applies of one user at once, as real processes: a script's --set while
// another apply runs. Whatever the order, the desktop names a copy that exists,
// and no copy is left over. An apply that never ends is waited for, then refused.
#include "app/wallpaper_apply.h"
#include "backends/fresh_copy.h"
#include "platform/core/errors.h"
#include "process_tools.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace minateru {

namespace {

class ConcurrentApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Start(320, 240, 24))
            GTEST_SKIP() << "Xvfb could not start";
        env = ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data"));
        red = pictures.Write("red.bmp", SolidBmp(40, 30, 0xC81E1E));
        blue = pictures.Write("blue.bmp", SolidBmp(30, 40, 0x1E1EC8));
    }

    // Both start together, and both end before the next pair.
    void RunPair(int round)
    {
        const std::string program = BuiltProgramPath();
        const std::string style = std::to_string(1 + round % 3);
        const std::vector<std::vector<std::string>> commands = {{program, "--set", red, "--style", style},
                                                                {program, "--set", blue, "--style", "2"}};
        std::vector<int> pids;
        for (const auto& command : commands)
            pids.push_back(StartProcess(command, env, pictures.Path()));
        for (const int pid : pids)
            EXPECT_EQ(WaitProcess(pid, 60000), 0) << "round " << round;
    }

    TXvfbServer xvfb;
    TTempDir home, pictures;
    std::map<std::string, std::string> env;
    std::string red, blue;
};

// The fresh copies in the data folder, without the record of them.
std::vector<std::string> FreshCopies(const std::string& dataHome)
{
    std::vector<std::string> copies;
    for (const std::string& name : FolderNames(dataHome + "/minateru/desktop"))
        if (name.starts_with("minateru-fresh-"))
            copies.push_back(dataHome + "/minateru/desktop/" + name);
    return copies;
}

}  // namespace

TEST_F(ConcurrentApply, OnGnomeTheDesktopNamesTheOneCopyLeft)
{
    if (RunTool({"gsettings", "list-keys", "org.gnome.desktop.background"}).status != 0)
        GTEST_SKIP() << "gsettings or the GNOME background schema is missing";
    // A tool that answers slowly, as a busy session's does, widens every gap
    // between making a copy and handing it over.
    const std::string bin = home.MakeDir("bin");
    const std::string real = RunTool({"sh", "-c", "command -v gsettings"}).output;
    home.Write("bin/gsettings", "#!/bin/sh\nsleep 0.05\nexec " + real.substr(0, real.find('\n')) + " \"$@\"\n");
    chmod((bin + "/gsettings").c_str(), 0755);
    env["PATH"] = bin + ":" + std::string(std::getenv("PATH"));
    env["GSETTINGS_BACKEND"] = "keyfile";
    env["XDG_CURRENT_DESKTOP"] = "GNOME";
    const std::string dataHome = env["XDG_DATA_HOME"];

    for (int round = 0; round < 12; ++round) {
        RunPair(round);
        const std::vector<std::string> copies = FreshCopies(dataHome);
        ASSERT_EQ(copies.size(), 1u) << "round " << round;
        const TToolResult uri = RunTool({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}, env);
        EXPECT_EQ(uri.output, "'" + FileUri(copies[0]) + "'\n") << "round " << round;
    }
}

// An apply waits for the one before, telling its caller (the window shows the busy
// pointer meanwhile); one that never lets go ends the wait in the program's words.
TEST(ApplyLock, AnApplyThatNeverEndsIsWaitedForThenRefused)
{
    std::vector<bool> told;
    const auto tell = [&](bool waiting) { told.push_back(waiting); };
    {
        const TApplyLock first;
        try {
            const TApplyLock second(tell, 200);
            ADD_FAILURE() << "taken twice";
        } catch (const EInvalidOperation& error) {
            EXPECT_STREQ(error.what(), "ほかの ミナテル が壁紙を設定中のため、壁紙を設定できません");
        }
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
    }
    told.clear();
    const TApplyLock after(tell, 200);
    EXPECT_TRUE(told.empty()) << "a free lock is taken at once";
    EXPECT_TRUE(std::filesystem::is_regular_file(ApplyLockPath()));
}

}  // namespace minateru
