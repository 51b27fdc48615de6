// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file's name: the extension rule, and beside the executable only in a
// folder of the user's own.
#include "settings/settings_file_name.h"
#include "platform/files/files.h"
#include "platform/files/module_path.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

// Only a dot in the last part of the path starts an extension. "/opt/tools.old/wp" has its dot in
// a folder name, so ".ini" is appended, and "wp.setter.exe" loses only ".exe". A colon after the
// dot also ends the search, which is why "/opt/a.b:c" keeps its whole name.
TEST(SettingsFileName, ExtensionRule)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/tools/wp.exe", "/opt/tools/wp.ini"},
        {"/opt/tools/wp.setter.exe", "/opt/tools/wp.setter.ini"},
        {"/opt/tools.old/wp", "/opt/tools.old/wp.ini"},
        {"/opt/tools/minateru", "/opt/tools/minateru.ini"},
        {"/opt/tools/wp.", "/opt/tools/wp.ini"},
        {"/opt/a.b:c", "/opt/a.b:c.ini"},
        {"/home/u/壁紙.exe", "/home/u/壁紙.ini"},
        {"wp", "wp.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeExtToIni(c.path), c.expected) << c.path;
}

// The user is passed in as a number and the process stays root throughout, so the result must come
// from the folder's owner and mode, not from trying to write as the current process.
TEST(SettingsFileName, BesideTheExecutableOnlyInAFolderOfTheUsersOwn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making folders of other users needs root";
    constexpr uid_t root = 0, user = 1000, other = 1001;
    // Owning the folder is needed but not enough: mode 0555 lacks the owner's write bit and 0655
    // the owner's execute bit. Being able to write is not enough either, as 0777 and 01777 show.
    // Root is refused even in its own folder.
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        uid_t runBy;
        bool beside;
    } cases[] = {
        {"the user's own folder", user, 0755, user, true},
        {"the user's private folder", user, 0700, user, true},
        {"the user's folder that the group may write too", user, 0775, user, true},
        {"the user's folder without its write bit", user, 0555, user, false},
        {"the user's folder that cannot be entered", user, 0655, user, false},
        {"another user's folder open to all", other, 0777, user, false},
        {"a system folder, run by the user", root, 0755, user, false},
        {"a shared folder of root's, open to all", root, 01777, user, false},
        {"a system folder, run by root", root, 0755, root, false},
        {"a user's folder, run by root", user, 0755, root, false},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string folder = dir.MakeDir("bin");
        ASSERT_EQ(chown(folder.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        const std::string exe = folder + "/minateru";
        const std::string config = dir.File("config/minateru");
        // Neither the executable nor the configuration folder exists here, so the name is worked
        // out from the folder "bin" alone.
        EXPECT_EQ(SettingsFileNameFor(exe, config, c.runBy), c.beside ? exe + ".ini" : config + "/minateru.ini")
            << c.what;
        EXPECT_EQ(IsUsersOwnFolder(folder, c.runBy), c.beside) << c.what;
    }
}

TEST(SettingsFileName, NotBesideTheExecutableOnAReadOnlyMount)
{
    TTempDir dir;
    const std::string folder = dir.MakeDir("bin");
    // Binding the folder onto itself makes it a mount of its own, so it can be turned read-only
    // below without touching the file system around it.
    if (geteuid() != 0 || mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "mounting needs root";
    constexpr uid_t user = 1000;
    // EXPECT and not ASSERT from here on: a failed ASSERT would return before umount and leave the
    // mount in place while the temporary folder is being removed.
    EXPECT_EQ(chown(folder.c_str(), user, user), 0);
    EXPECT_TRUE(IsUsersOwnFolder(folder, user));
    // Owner and mode stay as they were; only the mount's flag changes, so the next check fails if
    // the rule looks at permission bits alone.
    EXPECT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    EXPECT_FALSE(IsUsersOwnFolder(folder, user));
    EXPECT_EQ(umount(folder.c_str()), 0);
}

TEST(SettingsFileName, NoFolderToBeBeside)
{
    TTempDir dir;
    const std::string config = dir.File("config/minateru");
    const std::string file = dir.Write("file", "");
    // A missing folder, a plain file in the folder's place and an empty path all lead to the
    // configuration folder. The executable's name is still used there, and an empty path falls
    // back to "minateru.ini".
    for (const uid_t user : {geteuid(), uid_t(1000)}) {
        EXPECT_EQ(SettingsFileNameFor(dir.File("missing/wp.exe"), config, user), config + "/wp.ini");
        EXPECT_EQ(SettingsFileNameFor(file + "/minateru", config, user), config + "/minateru.ini");
        EXPECT_EQ(SettingsFileNameFor("", config, user), config + "/minateru.ini");
        EXPECT_FALSE(IsUsersOwnFolder("", user));
    }
}

TEST(SettingsFileName, RunningExecutable)
{
    TTempDir config;
    // SettingsFileName may create its folder, so it is pointed at a temporary place and not at the
    // real configuration of whoever runs the tests.
    TEnvVar configHome("XDG_CONFIG_HOME", config.Path());
    const std::string exe = GetModuleFileName();
    const std::string name = SettingsFileName();
    // Where the test program lies decides which branch runs, so one run checks only one of them.
    if (IsUsersOwnFolder(FolderOf(exe), geteuid())) {
        EXPECT_EQ(name, exe + ".ini");
    } else {
        // The folder is made for the first save.
        EXPECT_EQ(name, config.File("minateru/") + std::filesystem::path(exe).filename().string() + ".ini");
        EXPECT_TRUE(std::filesystem::is_directory(config.File("minateru")));
    }
}

}  // namespace

}  // namespace minateru
