// The child process that untrusted library work runs in: its result comes back
// whole, and a crash, a throw or a hang comes back as a plain failure.
#include "platform/process/isolated.h"

#include <gtest/gtest.h>

#include <csignal>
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

}  // namespace minateru
