// The running executable's path.
#include "platform/files.h"
#include "platform/module_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ModulePath, NamesThisTestProgram)
{
    const std::string path = GetModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(path.ends_with("/test_platform")) << path;
    EXPECT_TRUE(FileExists(path));
}

}  // namespace
