// SPDX-License-Identifier: GPL-2.0-or-later
// The filter selector: items from the filter text, its mask, and the user's choice.
#include "widgets/filter_combo_box.h"
#include "widgets/file_list_box.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace minateru {

namespace {

// Checks how a filter text becomes items and how the chosen item's mask reaches a file list. The
// parsing tests call ParseFilter directly; the others use a fixture whose file list shows a
// temporary folder with one bitmap and one JPEG. kFilter feeds both, so its item order (0 all, 1
// bitmap, 2 JPEG) is what the index checks rely on.
const std::string kFilter =
    "全ての画像(*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|ビットマップ(*.bmp)|*.bmp|JPEG画像(*.jpeg,*jpg)|*.jpeg;*jpg";

TEST(FilterParse, PairsOfLabelAndMask)
{
    EXPECT_EQ(ParseFilter(kFilter), (std::vector<TFilterItem>{{"全ての画像(*.bmp,*.jpeg)", "*.bmp;*.jpeg;*.jpg"},
                                                               {"ビットマップ(*.bmp)", "*.bmp"},
                                                               {"JPEG画像(*.jpeg,*jpg)", "*.jpeg;*jpg"}}));
    EXPECT_EQ(ParseFilter("A|a|B"), (std::vector<TFilterItem>{{"A", "a"}}));  // a last label alone is dropped
    // The closing bar makes the difference to the line above: it ends the label B, so B is kept
    // with an empty mask.
    EXPECT_EQ(ParseFilter("A|a|B|"), (std::vector<TFilterItem>{{"A", "a"}, {"B", ""}}));
    EXPECT_TRUE(ParseFilter("").empty());
    EXPECT_TRUE(ParseFilter("label only").empty());
}

TEST(FilterParse, TrailByteBarIsNoSeparator)
{
    // ポ is 0x83 0x7C in Shift-JIS: its second byte is "|".
    const std::string po = "\x83\x7C";
    EXPECT_EQ(ParseFilter(po + "|*.bmp|x|*.jpg", TCodePage::ShiftJis),
              (std::vector<TFilterItem>{{po, "*.bmp"}, {"x", "*.jpg"}}));
}

class FilterComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Showing a folder in the list moves the process's current directory, so it is noted first
        // and TearDown goes back to it before dir is destroyed.
        before = CurrentDirectory();
        dir.Write("a.bmp", "x");
        dir.Write("b.jpg", "x");
        fileList.SetDirectory(dir.Path());
        filter.SetFileList(&fileList);
        filter.SetFilter(kFilter);
    }
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }

    TTempDir dir;
    std::string before;
    TFileListBox fileList;
    TFilterComboBox filter;
};

TEST_F(FilterComboBoxTest, MaskOfTheSelectedItem)
{
    EXPECT_EQ(filter.ItemIndex(), 0);
    EXPECT_EQ(filter.Mask(), "*.bmp;*.jpeg;*.jpg");
    filter.SetItemIndex(-1);
    EXPECT_EQ(filter.Mask(), "*.jpeg;*jpg");  // none selected: the last item is selected first
    EXPECT_EQ(filter.ItemIndex(), 2);
    TFilterComboBox empty;
    EXPECT_EQ(empty.Mask(), "*.*");
}

TEST_F(FilterComboBoxTest, OnlyTheUsersChoiceSetsTheFileListMask)
{
    fileList.Items();
    filter.SetItemIndex(1);
    // Selecting by code changes only the combo box: the list still has "*.*" although item 1 is
    // "*.bmp".
    EXPECT_EQ(fileList.Mask(), "*.*");
    QSignalSpy changes(&fileList, &TFileListBox::Change);
    filter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&filter));
    // One step down from item 1 reaches item 2, whose "*jpg" matches b.jpg but not a.bmp, and the
    // list reports a single change.
    QTest::keyClick(&filter, Qt::Key_Down);
    EXPECT_EQ(filter.ItemIndex(), 2);
    EXPECT_EQ(fileList.Mask(), "*.jpeg;*jpg");
    EXPECT_EQ(fileList.Items(), (std::vector<std::string>{"b.jpg"}));
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace

}  // namespace minateru
