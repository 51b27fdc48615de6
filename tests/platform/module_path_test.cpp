// SPDX-License-Identifier: GPL-2.0-or-later
// The running executable's path.
#include "platform/files/files.h"
#include "platform/files/module_path.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace minateru {

namespace {

TEST(ModulePath, NamesThisTestProgram)
{
    const std::string path = GetModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(path.ends_with("/test_platform")) << path;
    EXPECT_TRUE(FileExists(path));
}

// The helper removes its own file, as an upgrade does to a running program, and
// must still be told its own path.
TEST(ModulePath, RemovedExecutableKeepsItsPath)
{
    TTempDir dir;
    const std::string copy = dir.File("remove_own_file");
    std::filesystem::copy_file(MINATERU_HELPER_REMOVE_OWN_FILE, copy);
    const TToolResult child = RunTool({copy, copy});
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.output, copy);
    EXPECT_FALSE(FileExists(copy));
}

}  // namespace

}  // namespace minateru
