// SPDX-License-Identifier: GPL-2.0-or-later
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
    // Larger than one read, and a file whose stated size is 0 though it has text.
    std::string large;
    for (int i = 0; i < 300000; ++i)
        large += char('a' + i % 23);
    EXPECT_TRUE(ReadWholeFile(dir.Write("large", large), data));
    EXPECT_EQ(data, large);
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", data));
    EXPECT_NE(data.find("Name:"), std::string::npos);
}

TEST(Files, ReaderReadsExactlyWhatIsThere)
{
    TTempDir dir;
    const std::string path = dir.Write("a", "0123456789");
    TFileReader file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Size(), 10u);
    char part[4] = {};
    ASSERT_TRUE(file.ReadAt(3, part, 4));
    EXPECT_EQ(std::string(part, 4), "3456");
    EXPECT_FALSE(file.ReadAt(8, part, 4));  // past the end
    // A file that became shorter after it was opened.
    ASSERT_EQ(truncate(path.c_str(), 2), 0);
    EXPECT_FALSE(file.ReadAt(3, part, 4));
    EXPECT_FALSE(file.Open(dir.Path()));
    EXPECT_EQ(errno, EISDIR);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(file.Open(dir.File("fifo")));  // refused at once, never waited on
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace

}  // namespace minateru
