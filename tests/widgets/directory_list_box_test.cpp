// SPDX-License-Identifier: GPL-2.0-or-later
// The folder list: its entries, opening an entry, and the rule for setting the folder.
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace minateru {

namespace {

// Drives a folder list and the file list tied to it over a small tree of real folders, and checks
// that both lists and the process's current folder move together. SetUp builds the tree, links the
// lists and only then sets the folder, so each test starts in pics with the mask "*.bmp". Tests
// change the folder by text, by key, by mouse or by opening a row. Because that also changes the
// current folder of the whole process, TearDown goes back to the one noted at the start.
class DirectoryListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        pics = dir.MakeDir("pics");
        dir.MakeDir("pics/b");
        dir.MakeDir("pics/Alpha");
        dir.MakeDir("pics/.cache");
        dir.Write("pics/a.bmp", "x");
        dirList.SetFileList(&fileList);
        fileList.SetMask("*.bmp");
        dirList.SetDirectory(pics);
    }
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }

    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        // Trimmed, so that blanks around an entry's text play no part in comparisons.
        for (int i = 0; i < dirList.count(); ++i)
            rows.push_back(dirList.item(i)->text().trimmed().toStdString());
        return rows;
    }

    TTempDir dir;
    std::string before, pics;
    TDirectoryListBox dirList;
    TFileListBox fileList;
};

TEST_F(DirectoryListBoxTest, ChainFromRootThenSortedSubfolders)
{
    std::vector<std::string> expected{"/"};
    std::string rest = pics.substr(1);
    // Splits the path into one row per folder: "/tmp/x/pics" gives "/", "tmp", "x" and, from what
    // is left after the loop, "pics".
    for (std::size_t at; (at = rest.find('/')) != std::string::npos; rest = rest.substr(at + 1))
        expected.push_back(rest.substr(0, at));
    expected.push_back(rest);
    // Taken before the subfolders are added, so it is the row of pics itself, the last of the
    // chain. The hidden .cache and the file a.bmp are not expected as rows.
    const int current = static_cast<int>(expected.size()) - 1;
    expected.push_back("Alpha");
    expected.push_back("b");
    if (dirList.Drive() == "/") {  // the temporary folder may lie on a mounted volume
        EXPECT_EQ(Rows(), expected);
    }
    EXPECT_EQ(dirList.currentRow(), current);
    EXPECT_EQ(dirList.Directory(), pics);
}

TEST_F(DirectoryListBoxTest, TextsThatSetTheFolder)
{
    // The order matters, as each text starts from the folder the one before it left: "../Alpha" is
    // resolved from pics/b, and ".." then leads from Alpha back to pics. The texts that must
    // change nothing come after that, with pics as the folder to keep.
    struct Case {
        std::string text;
        std::string folder;
    } cases[] = {
        {pics + "/b", pics + "/b"},
        {pics + "/", pics},
        {pics + "/b/", pics + "/b"},
        {pics + "/a.bmp", pics},         // a file names its folder
        {pics + "/b/*.jpg", pics + "/b"},  // a mask keeps its folder part
        {"../Alpha", pics + "/Alpha"},      // relative to the current folder
        {"..", pics},
        {pics + "/missing", pics},         // no such folder: stays
        {pics + "/a.bmp/x", pics},         // no folder at all: stays
        {"", pics},
    };
    for (const Case& c : cases) {
        dirList.SetDirectory(c.text);
        EXPECT_EQ(dirList.Directory(), c.folder) << c.text;
        EXPECT_EQ(fileList.Directory(), c.folder) << c.text;
        EXPECT_EQ(CurrentDirectory(), c.folder) << c.text;
    }
}

TEST_F(DirectoryListBoxTest, FolderThatCannotBeEnteredLeavesTheListsAlone)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions are no barrier to root";
    const std::string locked = dir.MakeDir("pics/locked");
    // Takes all permissions away, so the folder exists but cannot be entered; the destructor of
    // dir gives them back before removal.
    chmod(locked.c_str(), 0);
    QSignalSpy changes(&fileList, &TFileListBox::Change);
    dirList.SetDirectory(locked);
    EXPECT_EQ(dirList.Directory(), pics);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(DirectoryListBoxTest, FileListReadsOnlyForAnotherFolder)
{
    // The first query reads the folder and raises Change, so it has to happen before the spy
    // starts counting.
    fileList.Items();
    QSignalSpy changes(&fileList, &TFileListBox::Change);
    // Both texts lead to pics, which is already set, so no new reading may follow.
    dirList.SetDirectory(pics + "/a.bmp");
    dirList.SetDirectory(pics + "/");
    EXPECT_EQ(changes.count(), 0);
    dirList.SetDirectory(pics + "/b");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(fileList.Items().empty());
}

TEST_F(DirectoryListBoxTest, DoubleClickOrEnterOpensTheHighlightedEntry)
{
    dirList.resize(300, 400);
    dirList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dirList));
    // The rows end with the subfolders Alpha and b, so the last but one is Alpha.
    const int alpha = dirList.count() - 2;
    dirList.setCurrentRow(alpha);  // a click only highlights
    EXPECT_EQ(dirList.Directory(), pics);
    QTest::keyClick(&dirList, Qt::Key_Return);
    EXPECT_EQ(dirList.Directory(), pics + "/Alpha");
    // Alpha is now the current row at the end of the chain, and the row above it is its parent,
    // pics.
    const int parent = dirList.currentRow() - 1;
    const QPoint at = dirList.visualItemRect(dirList.item(parent)).center();
    QTest::mouseClick(dirList.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirList.Directory(), pics + "/Alpha");
    QTest::mouseDClick(dirList.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirList.Directory(), pics);
    EXPECT_EQ(fileList.Directory(), pics);
}

// Names that the rule for texts reads as masks are still folders when opened from
// their rows.
TEST_F(DirectoryListBoxTest, OpensAFolderWhoseNameHoldsWildcards)
{
    for (const char* name : {"what?", "a*b"}) {
        dirList.SetDirectory(pics);
        const std::string folder = dir.MakeDir(std::string("pics/") + name);
        dir.Write(std::string("pics/") + name + "/in.bmp", "x");
        // The new folder was made while pics was already listed; leaving for b and coming back
        // lists pics afresh, with the new row in it.
        dirList.SetDirectory(pics + "/b");
        dirList.SetDirectory(pics);
        // Stays -1 when no row bears the name, which ends the test before a row is opened.
        int row = -1;
        for (int i = 0; i < dirList.count(); ++i)
            if (dirList.item(i)->text().trimmed().toStdString() == name)
                row = i;
        ASSERT_GE(row, 0) << name;
        dirList.setCurrentRow(row);
        // Opens by row, not by text: given to SetDirectory, the last part of "pics/a*b" would
        // count as a mask and the folder would stay pics.
        dirList.OpenHighlighted();
        EXPECT_EQ(dirList.Directory(), folder);
        EXPECT_EQ(fileList.Directory(), folder);
        EXPECT_EQ(fileList.Items(), std::vector<std::string>{"in.bmp"});
        EXPECT_EQ(CurrentDirectory(), folder);
    }
}

}  // namespace

}  // namespace minateru
