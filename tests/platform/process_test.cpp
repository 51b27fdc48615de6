// SPDX-License-Identifier: GPL-2.0-or-later
// Outside tools: arguments reach the program as they are, and a tool that hangs
// is killed at the time limit.
#include "platform/process/process.h"

#include <chrono>
#include <gtest/gtest.h>

namespace minateru {

namespace {

TEST(Process, ArgumentsReachTheProgramUnchanged)
{
    std::string out;
    const std::vector<std::string> args = {"printf", "[%s]", "two words", "$(touch x)", "'q'", "a;b|c", "ミナテル"};
    ASSERT_EQ(RunProcess(args, 5000, &out), 0);
    EXPECT_EQ(out, "[two words][$(touch x)]['q'][a;b|c][ミナテル]");
}

TEST(Process, ExitStatusAndFailures)
{
    EXPECT_EQ(RunProcess({"false"}, 5000), 1);
    EXPECT_EQ(RunProcess({"true"}, 5000), 0);
    EXPECT_EQ(RunProcess({"minateru-no-such-tool"}, 5000), -1);
    EXPECT_EQ(RunProcess({}, 5000), -1);
}

TEST(Process, HangingToolIsKilledAtTheLimit)
{
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    // The child keeps the pipe open too; it must not hold the caller.
    EXPECT_EQ(RunProcess({"sh", "-c", "echo started; sleep 30 & sleep 30"}, 300, &out), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(out, "started\n");
}

}  // namespace

}  // namespace minateru
