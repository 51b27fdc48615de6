// SPDX-License-Identifier: GPL-2.0-or-later
// Moving between drives: the folder kept per drive and the drive selector.
#include "browser_fixture.h"

#include <filesystem>

namespace minateru {

namespace {

class DriveSwitchTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        volume = dir.MakeDir("volume");
        dir.MakeDir("volume/sub");
        dir.Write("volume/sub/v.bmp", "x");
        OverrideSystemDrives({"/", volume, dir.File("unplugged")});
        drives->Refresh();
        browser->ChangeFolder(pics);
    }
    void TearDown() override
    {
        OverrideSystemDrives({});
        BrowserTest::TearDown();
    }

    // The user picks a drive with the keyboard, one step down from the one before it.
    void UserChoosesDrive(int index)
    {
        drives->show();
        drives->setCurrentIndex(index - 1);
        QTest::keyClick(drives.get(), Qt::Key_Down);
    }

    std::string volume;
};

TEST_F(DriveSwitchTest, PathNamingNothingOnAnotherDriveGoesToThatDrivesFolder)
{
    changes = 0;
    fileList->SelectFilePath(volume + "/missing/x.bmp");
    EXPECT_EQ(dirList->Directory(), volume);  // its root: never entered before
    EXPECT_EQ(drives->Drive(), volume);
    EXPECT_EQ(fileList->Directory(), volume);
    EXPECT_EQ(changes, 1);
    fileList->SelectFilePath(volume + "/gone/y.bmp");  // on the current drive: nothing changes
    EXPECT_EQ(dirList->Directory(), volume);
    fileList->SelectFilePath(pics + "/missing.bmp");  // back to the folder kept for "/"
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(drives->Drive(), "/");
}

TEST_F(DriveSwitchTest, ChoosingADriveReturnsToItsLastFolder)
{
    browser->ChangeFolder(volume + "/sub");
    browser->ChangeFolder(pics);
    EXPECT_EQ(drives->Drive(), "/");
    UserChoosesDrive(1);
    EXPECT_EQ(dirList->Directory(), volume + "/sub");
    EXPECT_EQ(fileList->Items(), (std::vector<std::string>{"v.bmp"}));
    EXPECT_EQ(CurrentDirectory(), volume + "/sub");
    fileList->SelectFilePath(pics + "/a.bmp");
    EXPECT_EQ(drives->Drive(), "/");
}

TEST_F(DriveSwitchTest, DriveThatCannotBeEnteredLeavesTheFolder)
{
    changes = 0;
    UserChoosesDrive(2);
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(drives->Drive(), "/");  // the selector returns to the folder's drive
    EXPECT_EQ(changes, 0);
}

// A volume unmounted while shown: its folder now counts as on "/", but choosing "/"
// must still leave it for the folder kept for "/".
TEST_F(DriveSwitchTest, ChoosingRootAfterTheShownVolumeWentReturnsToRootsFolder)
{
    browser->ChangeFolder(volume + "/sub");
    ASSERT_EQ(drives->Drive(), volume);
    std::filesystem::remove_all(volume + "/sub");
    OverrideSystemDrives({"/", dir.File("unplugged")});
    drives->Refresh();
    changes = 0;
    drives->show();
    drives->setCurrentIndex(1);
    QTest::keyClick(drives.get(), Qt::Key_Up);
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(fileList->Directory(), pics);
    EXPECT_EQ(drives->Drive(), "/");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CurrentDirectory(), pics);
}

}  // namespace

}  // namespace minateru
