// SPDX-License-Identifier: GPL-2.0-or-later
// The file list under each item of the picture filter.
#include "browser_fixture.h"

namespace minateru {

namespace {

using FilterItemsTest = BrowserTest;

TEST_F(FilterItemsTest, EachItemListsItsPictures)
{
    dir.Write("pics/b.xjpg", "x");
    dir.Write("pics/\x95\x5C.bmp", "x");  // Shift-JIS bytes are a name like any other
    dirList->SetDirectory(pics);
    const std::vector<std::string> expected[] = {
        {"[album.bmp]", "a.bmp", "b.bmp", "photo.jpeg", "PHOTO.JPG", "\x95\x5C.bmp"},
        {"[album.bmp]", "a.bmp", "b.bmp", "\x95\x5C.bmp"},
        {"b.xjpg", "photo.jpeg", "PHOTO.JPG", "xjpg"},
    };
    for (int item : {1, 2, 0}) {
        UserChoosesFilter(item);
        EXPECT_EQ(fileList->Mask(), filter->Items()[item].mask);
        EXPECT_EQ(fileList->Items(), expected[item]) << item;
    }
}

TEST_F(FilterItemsTest, ChoosingAnItemClearsTheSelectionOnce)
{
    dirList->SetDirectory(pics);
    fileList->SelectFilePath(pics + "/a.bmp");
    changes = 0;
    UserChoosesFilter(1);
    EXPECT_EQ(fileList->ItemIndex(), -1);
    EXPECT_EQ(changes, 1);
}

}  // namespace

}  // namespace minateru
