// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh copies for desktops that cache by path: only the program's own copies are
// cleaned up, never a file the user chose, and a copy that cannot be written hands
// the desktop the file itself.
#include "backends/fresh_copy.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace minateru {

namespace {

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    // The program's record of its copies aside.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!entry.path().filename().string().starts_with("."))
            names.insert(entry.path().filename().string());
    return names;
}

TEST(FreshCopy, CleansOnlyItsOwnCopiesNeverTheDestination)
{
    TTempDir dir;
    TEnvVar data("XDG_DATA_HOME", dir.Path());
    const std::string folder = dir.MakeDir("minateru/desktop");
    // Destinations a user may choose in that folder: names like the copies of an
    // earlier version, and even one of exactly the copies' own form.
    const char* const chosen[] = {"wallpaper-1.bmp", "wallpaper-18c2b-77.bmp", "minateru-fresh-0123456789abcdef.bmp",
                                  "my.bmp"};
    for (const char* name : chosen)
        dir.Write(std::string("minateru/desktop/") + name, name);
    for (const char* name : chosen) {
        SCOPED_TRACE(name);
        const std::string destination = folder + "/" + name;
        std::string last;
        for (int i = 0; i < 3; ++i) {
            last = FreshWallpaperCopy(destination);
            ASSERT_NE(last, destination);
            EXPECT_EQ(ReadFileBytes(last), name);
        }
        std::set<std::string> expected(std::begin(chosen), std::end(chosen));
        expected.insert(std::filesystem::path(last).filename().string());
        EXPECT_EQ(Names(folder), expected) << "earlier copies go, chosen files stay";
    }
}

TEST(FreshCopy, AnUnwritableDataFolderHandsOverTheFileItself)
{
    TTempDir dir;
    // A file where the program's folder should be: no copy can be written there.
    dir.Write("minateru", "not a folder");
    TEnvVar data("XDG_DATA_HOME", dir.Path());
    const std::string file = dir.Write("shown.bmp", "picture");
    EXPECT_EQ(FreshWallpaperCopy(file), file);
    // Nothing to show at all is still nothing.
    EXPECT_EQ(FreshWallpaperCopy(dir.File("missing.bmp")), "");
}

}  // namespace

}  // namespace minateru
