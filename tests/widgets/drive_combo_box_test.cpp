// SPDX-License-Identifier: GPL-2.0-or-later
// The drive selector: the system's drives, following the folder list's drive.
#include "widgets/drive_combo_box.h"
#include "widgets/directory_list_box.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace minateru {

namespace {

TEST(DriveComboBoxTest, ListsTheDrivesAndFollowsTheFolder)
{
    const std::string before = CurrentDirectory();
    TTempDir dir;
    TDriveComboBox drives;
    TDirectoryListBox dirList;
    drives.SetDirList(&dirList);
    ASSERT_GE(drives.count(), 1);
    EXPECT_EQ(drives.itemText(0).toStdString(), "/");
    dirList.SetDirectory("/");
    EXPECT_EQ(drives.Drive(), "/");
    dirList.SetDirectory(dir.Path());
    EXPECT_EQ(drives.Drive(), DriveOf(dir.Path(), SystemDrives()));
    // Selecting from the program moves nothing.
    drives.SetDrive("/");
    EXPECT_EQ(dirList.Directory(), dir.Path());
    drives.SetDrive("/no/such/drive");
    EXPECT_EQ(drives.Drive(), "/");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace

}  // namespace minateru
