// The running executable's path.
#include "platform/files/files.h"
#include "platform/files/module_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace minateru {

namespace {

constexpr const char* ChildVariable = "MINATERU_TEST_MODULE_PATH_CHILD";

TEST(ModulePath, NamesThisTestProgram)
{
    const std::string path = GetModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(path.ends_with("/test_platform")) << path;
    EXPECT_TRUE(FileExists(path));
}

// Run only inside the copy that the next test starts: the copy removes its own file,
// as an upgrade does to a running program, and must still be told its own path.
TEST(ModulePath, ChildRemovesItsOwnFile)
{
    const char* expected = std::getenv(ChildVariable);
    if (!expected)
        GTEST_SKIP() << "run by RemovedExecutableKeepsItsPath";
    ASSERT_EQ(unlink(expected), 0);
    EXPECT_EQ(GetModuleFileName(), expected);
}

TEST(ModulePath, RemovedExecutableKeepsItsPath)
{
    TTempDir dir;
    const std::string copy = dir.File("test_platform");
    std::filesystem::copy_file(GetModuleFileName(), copy);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv(ChildVariable, copy.c_str(), 1);
        execl(copy.c_str(), copy.c_str(), "--gtest_filter=ModulePath.ChildRemovesItsOwnFile", nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(FileExists(copy));
}

}  // namespace

}  // namespace minateru
