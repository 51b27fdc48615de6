// SPDX-License-Identifier: GPL-2.0-or-later
// Drives from the mount table, the drive of a path, the folder kept per drive.
#include "platform/files/drives.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace minateru {

namespace {

// Checks which mounts count as drives, which drive a path belongs to, and how a folder is
// remembered for each drive. A drive is named by its root path. Parsing, lookup and the kept
// folders are tested on plain values, while entering a folder changes the working directory and
// the store shared by the whole process.
TEST(Drives, MountTableGivesRootAndVolumes)
{
    const std::string mounts =
        "/dev/vda / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sdc1 /run/media/alice/CARD vfat rw 0 0\n"
        "/dev/sdd1 /run/media/bob/OTHER vfat rw 0 0\n"
        "/dev/sde1 /mnt/my\\040disk ext4 rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sdf1 /home/alice/mnt ext4 rw 0 0\n"
        "broken-line-without-fields";
    // The result keeps the table's order, lists the repeated /media/usb once and turns the escape
    // \040 into a space. The volume under bob's folder, the mount inside alice's home and the line
    // without fields are left out.
    EXPECT_EQ(ParseDriveRoots(mounts, "alice"),
              (std::vector<std::string>{"/", "/media/usb", "/run/media/alice/CARD", "/mnt/my disk"}));
}

TEST(Drives, LongestDriveRootHoldsThePath)
{
    // A root must match whole path components: /media/usb2/pics begins with the letters of
    // /media/usb but belongs to "/".
    const std::vector<std::string> drives{"/", "/media/usb", "/media/usb/inner", "/mnt/a"};
    struct Case {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/", "/"},
        {"/home/alice", "/"},
        {"/media/usb", "/media/usb"},
        {"/media/usb/pics", "/media/usb"},
        {"/media/usb/inner/x", "/media/usb/inner"},
        {"/media/usb2/pics", "/"},
        {"/mnt", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveOf(c.path, drives), c.drive) << c.path;
}

TEST(Drives, FolderKeptPerDriveStartsAtItsRoot)
{
    TDriveFolders kept;
    EXPECT_EQ(kept.FolderOf("/media/usb"), "/media/usb");
    kept.Keep("/media/usb", "/media/usb/pics");
    kept.Keep("/", "/home");
    EXPECT_EQ(kept.FolderOf("/media/usb"), "/media/usb/pics");
    EXPECT_EQ(kept.FolderOf("/"), "/home");
}

TEST(Drives, EnteringAFolderMovesTheWorkingDirectoryAndIsKept)
{
    const std::string before = CurrentDirectory();
    TTempDir dir;
    const std::string sub = dir.MakeDir("sub");
    const std::string file = dir.Write("file", "x");
    EXPECT_TRUE(EnterFolder(sub));
    EXPECT_EQ(CurrentDirectory(), sub);
    EXPECT_EQ(ProcessDriveFolders().FolderOf(DriveOf(sub, SystemDrives())), sub);
    EXPECT_FALSE(EnterFolder(file));
    EXPECT_FALSE(EnterFolder(dir.File("missing")));
    EXPECT_EQ(CurrentDirectory(), sub);
    // The checks above carry on after a failure, so this line still restores the directory for
    // later tests, before dir is destroyed.
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(Drives, SystemDrivesBeginWithRoot)
{
    const std::vector<std::string> drives = SystemDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
}

}  // namespace

}  // namespace minateru
