// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a folder for the file and folder lists, and splitting browser texts.
#include "platform/files/dir_scan.h"
#include "platform/files/folder_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace minateru {

namespace {

// Checks folder listing against a real temporary folder, and the splitting and joining of path
// texts. The fixture fills a folder with files, folders, hidden names and a link, and the listing
// tests scan it and flatten the entries to display texts, so one vector comparison covers names,
// order and the brackets around folders. The glyph and path tests use no fixture and mostly run
// tables of input and expected result.
std::vector<std::string> Texts(const std::vector<TDirEntry>& entries)
{
    std::vector<std::string> texts;
    for (const TDirEntry& e : entries)
        texts.push_back(EntryText(e));
    return texts;
}

class DirScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"PHOTO.JPG", "photo.jpeg", "xjpg", "b.xjpg", "pic.bmp", "notes.txt", ".hidden.jpg",
                                 "run.EXE", "Zeta.bmp"})
            dir.Write(name, "x");
        // A folder with a picture's extension shows that masks apply to folder names too: "*.bmp"
        // lists [a.bmp] but not [sub].
        dir.MakeDir("a.bmp");
        dir.MakeDir("sub");
        dir.MakeDir("Alpha");
        dir.MakeDir(".git");
        std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("linked"));
    }
    TTempDir dir;
};

TEST_F(DirScan, EachMaskListsItsMatchesSortedIgnoringCase)
{
    // Folders come before files, and case is ignored, so Zeta.bmp sorts last. "*.*" also takes
    // names without a dot, such as xjpg, while a hidden name stays out even when the mask spells
    // it exactly.
    struct Case {
        const char* mask;
        std::vector<std::string> texts;
    } cases[] = {
        {"*.bmp;*.jpeg;*.jpg", {"[a.bmp]", "photo.jpeg", "PHOTO.JPG", "pic.bmp", "Zeta.bmp"}},
        {"*.bmp", {"[a.bmp]", "pic.bmp", "Zeta.bmp"}},
        {"*.jpeg;*jpg", {"b.xjpg", "photo.jpeg", "PHOTO.JPG", "xjpg"}},
        {"*.*", {"[a.bmp]", "[Alpha]", "[linked]", "[sub]", "b.xjpg", "notes.txt", "photo.jpeg", "PHOTO.JPG",
                 "pic.bmp", "run.EXE", "xjpg", "Zeta.bmp"}},
        {".hidden.jpg", {}},
        {"nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(ScanFolder(dir.Path(), c.mask)), c.texts) << c.mask;
}

TEST_F(DirScan, NameMatchedByTwoPatternsIsListedTwice)
{
    // The same as searching pattern by pattern and adding every match.
    EXPECT_EQ(Texts(ScanFolder(dir.Path(), "*.bmp;pic.*")), (std::vector<std::string>{"[a.bmp]", "pic.bmp", "pic.bmp", "Zeta.bmp"}));
}

TEST_F(DirScan, UnreadableFolderGivesNoEntries)
{
    EXPECT_TRUE(ScanFolder(dir.File("missing"), "*.*").empty());
    EXPECT_TRUE(ScanFolder(dir.File("pic.bmp"), "*.*").empty());
}

TEST_F(DirScan, SubfoldersAreVisibleFoldersAndLinksToThem)
{
    EXPECT_EQ(ListSubfolders(dir.Path()), (std::vector<std::string>{"a.bmp", "Alpha", "linked", "sub"}));
}

TEST(DirScanGlyphs, ProgramsByLowerCasedExtension)
{
    EXPECT_EQ(EntryGlyph("a", true), TEntryGlyph::Folder);
    EXPECT_EQ(EntryGlyph("a.exe", true), TEntryGlyph::Folder);
    for (const char* name : {"run.EXE", "a.com", "b.Bat", "c.pif"})
        EXPECT_EQ(EntryGlyph(name, false), TEntryGlyph::Program) << name;
    // Only the last extension counts, and it must match whole: a.exe.txt and a.exex are plain
    // files, as is "exe", which has no dot.
    for (const char* name : {"a.bmp", "exe", "a.exe.txt", "a.exex", ""})
        EXPECT_EQ(EntryGlyph(name, false), TEntryGlyph::File) << name;
}

TEST(FolderText, SplitsIntoDriveFolderAndLastComponent)
{
    TTempDir dir;
    const std::string pics = dir.MakeDir("pics");
    dir.Write("pics/a.bmp", "x");
    const std::vector<std::string> drives{"/", pics};
    // An existing folder leaves last empty; an existing file or a mask is cut off into last.
    // Relative texts start from the second argument, and "..", "." and doubled slashes are folded
    // away.
    struct Case {
        std::string text;
        std::string folder;
        std::string last;
    } cases[] = {
        {pics + "/a.bmp", pics, "a.bmp"},
        {pics, pics, ""},
        {pics + "/", pics, ""},
        {pics + "/missing.bmp", pics + "/missing.bmp", ""},  // a folder that does not exist
        {pics + "/*.bmp", pics, "*.bmp"},
        {"*.bmp;*.jpg", dir.Path(), "*.bmp;*.jpg"},
        {"pics/a.bmp", pics, "a.bmp"},
        {"pics", pics, ""},
        {pics + "/../pics//./a.bmp", pics, "a.bmp"},
        {"/", "/", ""},
    };
    for (const Case& c : cases) {
        const TFolderText parts = SplitFolderText(c.text, dir.Path(), drives);
        EXPECT_EQ(parts.folder, c.folder) << c.text;
        EXPECT_EQ(parts.last, c.last) << c.text;
    }
    // pics lies under both drives, and the longer root wins; its parent folder lies under "/"
    // alone.
    EXPECT_EQ(SplitFolderText(pics + "/a.bmp", "/", drives).drive, pics);
    EXPECT_EQ(SplitFolderText(dir.Path(), "/", drives).drive, "/");
}

TEST(FolderText, JoinsWithOneDelimiter)
{
    EXPECT_EQ(JoinPath("/", "a.bmp"), "/a.bmp");
    EXPECT_EQ(JoinPath("/pics", "a.bmp"), "/pics/a.bmp");
    EXPECT_EQ(JoinPath("/pics/", "[a.bmp]"), "/pics/[a.bmp]");
}

}  // namespace

}  // namespace minateru
