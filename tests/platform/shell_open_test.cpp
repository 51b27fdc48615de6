// SPDX-License-Identifier: GPL-2.0-or-later
// The shell's open: xdg-open started directly, its argument passed untouched, no zombie left.
#include "platform/process/shell_open.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace minateru {

namespace {

// A stand-in xdg-open first on PATH that records its arguments, one a line.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.MakeDir("bin");
        const std::string tool = dir.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                                                            "mv \"$0.args.tmp\" \"$0.args\"\n");
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir.File("bin") + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // The arguments the tool got; waits for the detached tool to finish writing.
    std::string Arguments()
    {
        const std::string file = dir.File("bin/xdg-open.args");
        for (int i = 0; i < 500; ++i) {
            struct stat st;
            if (stat(file.c_str(), &st) == 0)
                return ReadFileBytes(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(never ran)";
    }

    TTempDir dir;
    std::string oldPath;
};

TEST_F(ShellOpenTest, PassesTheTextAsOneArgumentWithoutAShell)
{
    const std::string target = "/pics/my folder/$(touch pwned); `id` 'q\"";
    ASSERT_TRUE(ShellOpen(target));
    EXPECT_EQ(Arguments(), target + "\n");
}

TEST_F(ShellOpenTest, LeavesNoChildBehind)
{
    ASSERT_TRUE(ShellOpen("/"));
    Arguments();
    // The handler runs as a grandchild, so this process has nobody to reap.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellOpenTest, NameLikeAnOptionIsPassedAsAPath)
{
    ASSERT_TRUE(ShellOpen("--help"));
    EXPECT_EQ(Arguments(), "./--help\n");
}

TEST_F(ShellOpenTest, MissingHandlerReportsFailure)
{
    setenv("PATH", dir.File("nowhere").c_str(), 1);
    EXPECT_FALSE(ShellOpen("/"));
    EXPECT_FALSE(ShellOpen(""));
}

}  // namespace

}  // namespace minateru
