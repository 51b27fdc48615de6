// SPDX-License-Identifier: GPL-2.0-or-later
// Outside tools: arguments reach the program as they are, its two streams are read
// apart and to their end (within a limit), and a tool that hangs is killed at the
// time limit.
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

TEST(Process, StreamsAreKeptApartAndReadToTheEnd)
{
    const struct {
        const char* label;
        std::vector<std::string> argv;
        bool withOutput;
        int status;
        std::string out, err;
    } cases[] = {
        {"both streams", {"sh", "-c", "printf out; printf err >&2; exit 3"}, true, 3, "out", "err"},
        {"stderr alone", {"sh", "-c", "echo lost; echo kept >&2"}, false, 0, "stale", "kept\n"},
        // More than the pipe holds: the rest is still in it when the tool ends.
        {"a long tail", {"head", "-c", "300000", "/dev/zero"}, true, 0, std::string(300000, '\0'), ""},
        {"died of a signal", {"sh", "-c", "printf x; kill -9 $$"}, true, -1, "x", ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale", err = "stale";
        EXPECT_EQ(RunProcess(c.argv, 5000, c.withOutput ? &out : nullptr, &err), c.status) << c.label;
        EXPECT_EQ(out, c.out) << c.label;
        EXPECT_EQ(err, c.err) << c.label;
    }
}

TEST(Process, EndlessOutputIsCutWithoutHoldingTheTool)
{
    constexpr std::size_t kMiB = 1 << 20;
    std::string out, err;
    EXPECT_EQ(RunProcess({"sh", "-c", "head -c 8000000 /dev/zero; head -c 8000000 /dev/zero >&2"}, 20000, &out, &err), 0);
    for (const std::string* kept : {&out, &err}) {
        EXPECT_GE(kept->size(), kMiB);
        EXPECT_LT(kept->size(), kMiB + 4096);
    }
}

}  // namespace

}  // namespace minateru
