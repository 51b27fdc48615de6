// The settings file's name: the extension rule and the fallback folder.
#include "settings/settings_file_name.h"
#include "platform/files/module_path.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace minateru {

namespace {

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

TEST(SettingsFileName, BesideTheExecutableOrInTheConfigFolder)
{
    TTempDir dir;
    const std::string writable = dir.MakeDir("bin") + "/minateru";
    const std::string installed = dir.MakeDir("usr/bin") + "/minateru";
    ASSERT_EQ(chmod(dir.File("usr/bin").c_str(), 0555), 0);
    const std::string config = dir.File("config/minateru");

    EXPECT_EQ(SettingsFileNameFor(writable, config), writable + ".ini");
    // No owner write bit counts as read-only for root as well.
    EXPECT_EQ(SettingsFileNameFor(installed, config), config + "/minateru.ini");
    EXPECT_EQ(SettingsFileNameFor(dir.File("missing/wp.exe"), config), config + "/wp.ini");
    EXPECT_EQ(SettingsFileNameFor("", config), config + "/minateru.ini");
}

TEST(SettingsFileName, RunningExecutable)
{
    // The build folder is writable, so the file sits beside the test program.
    EXPECT_EQ(SettingsFileName(), GetModuleFileName() + ".ini");
}

}  // namespace

}  // namespace minateru
