// File and folder tests, and reading a file whole.
#include "platform/files/files.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

TEST(Files, FileAndFolderTests)
{
    TTempDir dir;
    const std::string file = dir.Write("a.bmp", "x");
    const std::string folder = dir.MakeDir("b.bmp");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(dir.File("missing")));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(DirectoryExists(folder + "/"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(Files, ReadWholeFile)
{
    TTempDir dir;
    std::string data;
    EXPECT_TRUE(ReadWholeFile(dir.Write("a", std::string("a\0b", 3)), data));
    EXPECT_EQ(data, std::string("a\0b", 3));
    EXPECT_FALSE(ReadWholeFile(dir.File("none"), data));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), data));
}

}  // namespace

}  // namespace minateru
