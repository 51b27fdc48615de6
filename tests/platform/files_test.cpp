// File and folder tests, and files replaced atomically.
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

TEST(Files, AtomicSaveReplacesAndKeepsMode)
{
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", "old");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomically(path, "new content"));
    EXPECT_EQ(ReadFileBytes(path), "new content");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Files, AtomicSaveFollowsSymlink)
{
    TTempDir dir;
    const std::string real = dir.Write("real.ini", "old");
    const std::string link = dir.File("link.ini");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(link, "new"));
    EXPECT_EQ(ReadFileBytes(real), "new");
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(Files, AtomicSaveRefusesAndLeavesNoTrace)
{
    TTempDir dir;
    const std::string readOnly = dir.Write("ro.ini", "keep");
    chmod(readOnly.c_str(), 0444);
    const std::string folder = dir.MakeDir("folder.bmp");
    struct Case {
        std::string path;
    } cases[] = {{readOnly}, {folder}, {dir.File("missing/x.bmp")}, {""}};
    for (const auto& c : cases)
        EXPECT_FALSE(SaveFileAtomically(c.path, "data")) << c.path;
    EXPECT_EQ(ReadFileBytes(readOnly), "keep");

    // A discarded write leaves the old file and no temporary file behind.
    const std::string path = dir.Write("w.bmp", "old");
    {
        TAtomicFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.Write("partial", 7));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 3);  // w.bmp, ro.ini, folder.bmp
}

TEST(Files, AtomicWritesAtPlacesInAnyOrderMakeTheFile)
{
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", "old");
    TAtomicFile f;
    ASSERT_TRUE(f.Open(path));
    ASSERT_TRUE(f.WriteAt(6, "world", 5));
    ASSERT_TRUE(f.WriteAt(0, "hello ", 6));
    EXPECT_EQ(ReadFileBytes(path), "old");  // nothing shows before the commit
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(ReadFileBytes(path), "hello world");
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
