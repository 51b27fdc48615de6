// SPDX-License-Identifier: GPL-2.0-or-later
// The one rule for the user's folders: environment values count only when absolute.
#include "platform/files/user_folders.h"
#include "support/env_var.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace minateru {

namespace {

// The expected values change from row to row within one process, so the folder functions have to
// read the environment on each call; a value kept from the first call would fail the second row.
TEST(UserFolders, ConfigAndDataFromTheEnvironment)
{
    TEnvVar config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME"), home("HOME");
    // Taken from the password database because HOME is overwritten below. Copied into a string,
    // since getpwuid returns storage that a later call may reuse. The running user needs an entry
    // there.
    const std::string account = getpwuid(getuid())->pw_dir;
    const struct {
        const char* xdg;
        const char* home;
        std::string config;
        std::string data;
    } cases[] = {
        {"/x/base", "/home/u", "/x/base", "/x/base"},
        {nullptr, "/home/u", "/home/u/.config", "/home/u/.local/share"},
        {"", "/home/u/", "/home/u/.config", "/home/u/.local/share"},
        {"relative", "/home/u", "/home/u/.config", "/home/u/.local/share"},
        // A relative or empty HOME would follow the working folder: the account's home instead.
        {nullptr, "relative/home", account + "/.config", account + "/.local/share"},
        {nullptr, "", account + "/.config", account + "/.local/share"},
        {nullptr, nullptr, account + "/.config", account + "/.local/share"},
    };
    for (const auto& c : cases) {
        config.Set(c.xdg);
        data.Set(c.xdg);
        home.Set(c.home);
        const std::string label = std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)");
        EXPECT_EQ(ConfigHome(), c.config) << label;
        EXPECT_EQ(DataHome(), c.data) << label;
        // The program's folder hangs below the same base: "/x/base" gives "/x/base/minateru".
        EXPECT_EQ(ProgramConfigFolder(), c.config + "/minateru") << label;
    }
}

// Unlike the configuration and data folders, this one has no fallback: a relative, empty or unset
// value gives an empty string.
TEST(UserFolders, RuntimeFolderOnlyWhenAbsolute)
{
    TEnvVar runtime("XDG_RUNTIME_DIR");
    const struct {
        const char* value;
        const char* folder;
    } cases[] = {{"/run/user/1000", "/run/user/1000"}, {"run/user", ""}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        runtime.Set(c.value);
        EXPECT_EQ(RuntimeFolder(), c.folder) << (c.value ? c.value : "(unset)");
    }
}

}  // namespace

}  // namespace minateru
