// SPDX-License-Identifier: GPL-2.0-or-later
// The file and folder lists read again on request, and following their folder on
// their own: the selection, the focus frame and the top row stay on their entries;
// only a reading on request raises the change event.
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace minateru {

namespace {

class ListRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        for (int i = 0; i < 60; ++i)
            dir.Write("p" + std::to_string(100 + i) + ".bmp", "");
        list.SetDirectory(dir.Path());
        list.SetMask("*.bmp");
        list.resize(200, 120);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }

    std::string Text(int row) { return row < 0 ? "" : list.Items()[static_cast<std::size_t>(row)]; }
    std::string Selected() { return Text(list.ItemIndex()); }
    std::string Frame() { return Text(list.currentIndex().row()); }
    std::string Top() { return Text(list.indexAt(QPoint(0, 0)).row()); }
    // The user's selection of the entry text, by the mouse, after scrolling to it.
    void Click(const std::string& text)
    {
        const auto& items = list.Items();
        const int row = static_cast<int>(std::find(items.begin(), items.end(), text) - items.begin());
        list.scrollTo(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
        ASSERT_EQ(Selected(), text);
    }

    TTempDir dir;
    std::string before;
    TFileListBox list;
};

}  // namespace

TEST_F(ListRefreshTest, RefreshKeepsTheSelectionFrameAndTopRowAndRaisesOneChange)
{
    Click("p130.bmp");
    list.scrollTo(list.model()->index(20, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(Top(), "p120.bmp");
    dir.Write("a-new.bmp", "");
    dir.Write("p125-new.bmp", "");
    dir.Write("new.txt", "");
    std::filesystem::remove(dir.File("p101.bmp"));

    QSignalSpy changes(&list, &TFileListBox::Change);
    list.Refresh();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.Items().size(), 61u);
    EXPECT_EQ(list.Items()[0], "a-new.bmp");
    EXPECT_EQ(Selected(), "p130.bmp");
    EXPECT_EQ(Frame(), "p130.bmp");
    EXPECT_EQ(Top(), "p120.bmp");

    // A selected entry that is gone leaves nothing selected.
    std::filesystem::remove(dir.File("p130.bmp"));
    list.Refresh();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.SelectedFilePath(), "");
    EXPECT_EQ(Top(), "p120.bmp");
    EXPECT_EQ(CurrentDirectory(), dir.Path());
}

TEST_F(ListRefreshTest, TheListFollowsItsFolderWithoutAChangeAndKeepsTheSelectedEntry)
{
    Click("p130.bmp");
    QSignalSpy changes(&list, &TFileListBox::Change);

    dir.Write("a-new.bmp", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Items().size() == 61; }, 5000));
    EXPECT_EQ(list.Items()[0], "a-new.bmp");
    EXPECT_EQ(Selected(), "p130.bmp");
    EXPECT_EQ(Frame(), "p130.bmp");

    // The selected entry stays, gone or not, until the list is read again; the
    // others come and go.
    std::filesystem::remove(dir.File("p130.bmp"));
    std::filesystem::remove(dir.File("p131.bmp"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Items().size() == 60; }, 5000));
    EXPECT_EQ(Selected(), "p130.bmp");
    EXPECT_EQ(Text(list.ItemIndex() + 1), "p132.bmp");
    // Names the mask does not list, and hidden ones, change nothing.
    dir.Write("new.txt", "");
    dir.Write(".new.bmp", "");
    QTest::qWait(600);
    EXPECT_EQ(list.Items().size(), 60u);
    EXPECT_EQ(changes.count(), 0);

    // A folder that is gone keeps what the list showed.
    const std::string shown = dir.MakeDir("shown");
    dir.Write("shown/x.bmp", "");
    list.SetDirectory(shown);
    ASSERT_EQ(list.Items(), std::vector<std::string>{"x.bmp"});
    std::filesystem::remove_all(shown);
    QTest::qWait(600);
    EXPECT_EQ(list.Items(), std::vector<std::string>{"x.bmp"});
}

TEST(DirectoryListRefresh, SubfoldersComeAndTheHighlightStays)
{
    const std::string before = CurrentDirectory();
    TTempDir dir;
    dir.MakeDir("shown/b");
    dir.MakeDir("shown/d");
    TDirectoryListBox folders;
    TFileListBox files;
    folders.SetFileList(&files);
    folders.SetDirectory(dir.File("shown"));
    folders.show();
    auto rows = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < folders.count(); ++i)
            texts.push_back(folders.item(i)->text().trimmed().toStdString());
        return texts;
    };
    const std::size_t chain = rows().size() - 2;
    folders.setCurrentRow(static_cast<int>(chain + 1));  // "d" highlighted, not opened
    dir.MakeDir("shown/a");
    dir.Write("shown/c.bmp", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == chain + 3; }, 5000));
    const std::vector<std::string> shown = rows();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + long(chain), shown.end()), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(folders.currentItem()->text().trimmed(), "d");
    EXPECT_EQ(folders.Directory(), dir.File("shown"));

    // Read again once the folder is gone: the nearest folder above it, and the file
    // list with it.
    dir.MakeDir("shown/d/e");
    folders.SetDirectory(dir.File("shown/d/e"));
    std::filesystem::remove_all(dir.File("shown/d"));
    folders.Refresh();
    EXPECT_EQ(folders.Directory(), dir.File("shown"));
    EXPECT_EQ(files.Directory(), dir.File("shown"));
    EXPECT_EQ(CurrentDirectory(), dir.File("shown"));
    ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace minateru
