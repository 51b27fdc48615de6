// SPDX-License-Identifier: GPL-2.0-or-later
// The child process that untrusted library work runs in: its result comes back
// whole, and a crash, a throw or a hang comes back as a plain failure.
#include "platform/process/isolated.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <unistd.h>

namespace minateru {

TEST(IsolatedFault, ResultComesBackWhole)
{
    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 % 251);
    std::string result = "old";
    ASSERT_TRUE(RunIsolated([&] { return big; }, 10000, result));
    EXPECT_EQ(result, big);
    ASSERT_TRUE(RunIsolated([] { return std::string(); }, 10000, result));
    EXPECT_EQ(result, "");
}

// The hang case returns only because the child is killed at its time limit.
TEST(IsolatedFault, CrashThrowAndHangAreFailures)
{
    struct {
        const char* name;
        std::function<std::string()> work;
    } cases[] = {
        {"throw", [] () -> std::string { throw std::runtime_error("x"); }},
        {"crash", [] { raise(SIGSEGV); return std::string("never"); }},
        {"exit", [] () -> std::string { _exit(3); }},
        {"hang", [] { for (;;) pause(); return std::string(); }},
    };
    for (const auto& c : cases) {
        std::string result = "kept";
        EXPECT_FALSE(RunIsolated(c.work, 300, result)) << c.name;
        EXPECT_EQ(result, "kept") << c.name;
    }
}

// The processor-time bound ends a child that computes forever long before the wall
// clock would, however loaded the machine; granted time lets it finish.
TEST(IsolatedFault, ProcessorTimeIsBounded)
{
    TIsolationLimits limits;
    limits.timeoutMs = 120000;
    limits.cpuMs = 100;
    auto spin = [](int ms, int extraMs) {
        return [ms, extraMs]() -> std::string {
            ExtendIsolatedCpuTime(extraMs);
            const std::clock_t end = std::clock() + std::clock_t(ms) * CLOCKS_PER_SEC / 1000;
            volatile unsigned sink = 0;
            while (std::clock() < end)
                sink = sink + 1;
            return "done";
        };
    };
    std::string result;
    EXPECT_FALSE(RunIsolated(spin(60000, 0), limits, result));
    EXPECT_TRUE(RunIsolated(spin(20, 0), limits, result));
    EXPECT_TRUE(RunIsolated(spin(300, 1000), limits, result));
    EXPECT_EQ(result, "done");
}

// The wall clock ends a child that goes quiet, not one that is still sending: it
// counts between pieces. The processor time the child used comes back either way.
TEST(IsolatedFault, WallClockCountsBetweenPiecesAndUsedTimeIsReported)
{
    TIsolationLimits limits;
    limits.timeoutMs = 400;
    auto pieces = [](int count, int pauseMs) {
        return [count, pauseMs](const TIsolatedWrite& write) {
            const std::clock_t end = std::clock() + std::clock_t(50) * CLOCKS_PER_SEC / 1000;
            volatile unsigned sink = 0;
            while (std::clock() < end)
                sink = sink + 1;
            for (int i = 0; i < count; ++i) {
                usleep(useconds_t(pauseMs) * 1000);
                if (!write("piece"))
                    return;
            }
        };
    };
    std::string all;
    auto take = [&all](std::string_view piece) {
        all.append(piece);
        return true;
    };
    int cpuMs = -1;
    EXPECT_TRUE(RunIsolated(pieces(8, 100), limits, take, &cpuMs));  // twice the wall clock in all
    EXPECT_EQ(all.size(), 8 * 5u);
    EXPECT_GE(cpuMs, 40);
    cpuMs = -1;
    EXPECT_FALSE(RunIsolated(pieces(2, 2000), limits, take, &cpuMs));
    EXPECT_GE(cpuMs, 40);
}

// Beyond its address-space allowance an allocation fails inside the child.
TEST(IsolatedFault, AddressSpaceIsBounded)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    TIsolationLimits limits;
    limits.timeoutMs = 60000;
    limits.extraMemory = std::uint64_t(256) << 20;
    auto allocate = [](std::size_t bytes) {
        return [bytes]() -> std::string {
            void* p = std::malloc(bytes);
            const std::string got = p ? "got" : "refused";
            std::free(p);
            return got;
        };
    };
    std::string result;
    ASSERT_TRUE(RunIsolated(allocate(std::size_t(1) << 30), limits, result));
    EXPECT_EQ(result, "refused");
    ASSERT_TRUE(RunIsolated(allocate(std::size_t(64) << 20), limits, result));
    EXPECT_EQ(result, "got");
}

// What the child writes reaches the sink in order as it comes; a sink that refuses
// ends the child as a failure.
TEST(IsolatedFault, PiecesReachTheSinkAndTheSinkMayRefuse)
{
    TIsolationLimits limits;
    limits.timeoutMs = 10000;
    auto work = [](const TIsolatedWrite& write) {
        for (int i = 0; i < 1000; ++i)
            if (!write(std::string(1000, char('a' + i % 26))))
                return;
    };
    std::string all;
    EXPECT_TRUE(RunIsolated(work, limits, [&](std::string_view piece) {
        all.append(piece);
        return true;
    }));
    ASSERT_EQ(all.size(), 1000000u);
    EXPECT_EQ(all[999 * 1000], char('a' + 999 % 26));
    std::size_t taken = 0;
    EXPECT_FALSE(RunIsolated(work, limits, [&](std::string_view piece) {
        taken += piece.size();
        return taken < 100000;
    }));
}

}  // namespace minateru
