// SPDX-License-Identifier: GPL-2.0-or-later
// SelectFilePath and SelectedFilePath over the linked controls.
#include "browser_fixture.h"

#include "platform/core/errors.h"
#include "platform/files/files.h"

#include <cstdio>

namespace minateru {

namespace {

using SelectFilePathTest = BrowserTest;

TEST_F(SelectFilePathTest, ListedFileMovesTheBrowserAndIsSelected)
{
    dirList->SetDirectory(other);
    // Zeroed after the move to other, so that the count covers just the events SelectFilePath
    // raises itself.
    changes = 0;
    fileList->SelectFilePath(pics + "/PHOTO.JPG");
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(fileList->Directory(), pics);
    EXPECT_EQ(CurrentDirectory(), pics);
    EXPECT_EQ(fileList->SelectedFilePath(), pics + "/PHOTO.JPG");
    // The capital .JPG is listed under *.jpg, so the mask can stay and the name does not have to
    // become one.
    EXPECT_EQ(fileList->Mask(), "*.bmp;*.jpeg;*.jpg");
    EXPECT_EQ(changes, 2);  // the new folder's reading, then the selection
}

TEST_F(SelectFilePathTest, UnlistedFileBecomesTheMaskUntilAFilterItemIsChosen)
{
    // This item's mask does not list a.bmp. The first attempt to select it therefore fails, and
    // the file name is set as the mask instead.
    UserChoosesFilter(2);
    dirList->SetDirectory(other);
    changes = 0;
    fileList->SelectFilePath(pics + "/a.bmp");
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(fileList->Mask(), "a.bmp");
    EXPECT_EQ(fileList->Items(), (std::vector<std::string>{"a.bmp"}));
    EXPECT_EQ(fileList->SelectedFilePath(), pics + "/a.bmp");
    // The filter box keeps its item although the list no longer uses that item's mask.
    EXPECT_EQ(filter->ItemIndex(), 2);
    // Reading, a selection that finds nothing, the mask's reading, the selection.
    EXPECT_EQ(changes, 4);

    // The one-name mask outlives a change of folder: other also holds c.jpg, which stays out until
    // a filter item is chosen.
    dirList->SetDirectory(other);
    EXPECT_EQ(fileList->Items(), (std::vector<std::string>{"a.bmp"}));
    UserChoosesFilter(0);
    EXPECT_EQ(fileList->Items(), (std::vector<std::string>{"a.bmp", "c.jpg"}));
}

TEST_F(SelectFilePathTest, FolderOrMaskOrNothing)
{
    // The rows run in order on the same controls, and each starts from what the one before left.
    // The bare mask in row three stays in pics from row two, and the missing file in row five
    // keeps the folder and mask of row four.
    struct Case {
        std::string text;
        std::string folder;
        std::string mask;
        std::vector<std::string> items;
    } cases[] = {
        {other + "/", other, "*.bmp;*.jpeg;*.jpg", {"a.bmp", "c.jpg"}},
        {pics, pics, "*.bmp;*.jpeg;*.jpg", {"[album.bmp]", "a.bmp", "b.bmp", "photo.jpeg", "PHOTO.JPG"}},
        {"*.jpeg;*jpg", pics, "*.jpeg;*jpg", {"photo.jpeg", "PHOTO.JPG", "xjpg"}},
        {other + "/*.bmp", other, "*.bmp", {"a.bmp"}},
        {pics + "/missing.bmp", other, "*.bmp", {"a.bmp"}},  // names nothing: nothing changes
        {pics + "/.hidden.jpg", pics, ".hidden.jpg", {}},      // a hidden picture lists nothing
    };
    for (const Case& c : cases) {
        fileList->SelectFilePath(c.text);
        EXPECT_EQ(dirList->Directory(), c.folder) << c.text;
        EXPECT_EQ(fileList->Mask(), c.mask) << c.text;
        // The pattern *jpg has no dot and so takes in xjpg as well, which *.jpg leaves out in the
        // row before.
        EXPECT_EQ(fileList->Items(), c.items) << c.text;
        EXPECT_EQ(fileList->ItemIndex(), -1) << c.text;
    }
}

TEST_F(SelectFilePathTest, SameSelectionOrSameMaskChangesNothing)
{
    dirList->SetDirectory(pics);
    fileList->SelectFilePath(pics + "/b.bmp");
    changes = 0;
    for (const std::string& text : {pics + "/b.bmp", std::string(""), std::string("*.bmp;*.jpeg;*.jpg")}) {
        fileList->SelectFilePath(text);
        EXPECT_EQ(Selected(), "b.bmp") << text;
    }
    // One count spans the three calls, so a single needless reading or selection in any of them
    // shows here.
    EXPECT_EQ(changes, 0);
}

TEST_F(SelectFilePathTest, FolderEntryIsSelectableButNamesNoFile)
{
    dirList->SetDirectory(pics);
    // Index 0 is the bracketed folder entry, which the list puts before the files.
    fileList->SetItemIndex(0);
    EXPECT_EQ(fileList->SelectedFilePath(), pics + "/[album.bmp]");
    // The path is the folder joined with the entry's text, brackets included, so a caller has to
    // test that the file exists before using it.
    EXPECT_FALSE(FileExists(fileList->SelectedFilePath()));
}

TEST_F(SelectFilePathTest, CaseOfTheNameDecidesOnACaseSensitiveVolume)
{
    // Written before the folder is read, so that the list holds both a.bmp and A.BMP. Each call
    // below must then pick the exact spelling, not the first match that ignores case.
    dir.Write("pics/A.BMP", "x");
    dirList->SetDirectory(pics);
    fileList->SelectFilePath(pics + "/a.bmp");
    EXPECT_EQ(Selected(), "a.bmp");
    fileList->SelectFilePath(pics + "/A.BMP");
    EXPECT_EQ(Selected(), "A.BMP");
}

TEST_F(SelectFilePathTest, FileGoneDuringTheSelectionRaisesInvalidFileName)
{
    dirList->SetDirectory(pics);
    const std::string text = pics + "/b.bmp";
    // Connected after the folder was read, so the file is still there when the selection begins
    // and goes during the event that the selection raises.
    QObject::connect(fileList.get(), &TFileListBox::Change, [&] { std::remove(text.c_str()); });
    try {
        fileList->SelectFilePath(text);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "不正なファイル名 - " + text);
    }
}

TEST_F(SelectFilePathTest, ChangeHandlerMaySelectAgainInside)
{
    // The preview restores the filter's mask from inside the change event.
    dirList->SetDirectory(pics);
    // Lets the handler act once. The index test beside it passes over events from a folder
    // reading, when nothing is selected yet.
    bool restored = false;
    QObject::connect(fileList.get(), &TFileListBox::Change, [&] {
        if (!restored && fileList->ItemIndex() >= 0) {
            restored = true;
            fileList->SelectFilePath(filter->Mask());
        }
    });
    fileList->SelectFilePath(other + "/a.bmp");
    EXPECT_TRUE(restored);
    EXPECT_EQ(dirList->Directory(), other);
    EXPECT_EQ(fileList->Mask(), "*.bmp;*.jpeg;*.jpg");
    // The outer call's selection has to survive the nested call that sets the mask.
    EXPECT_EQ(Selected(), "a.bmp");
}

}  // namespace

}  // namespace minateru
