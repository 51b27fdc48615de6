// SPDX-License-Identifier: GPL-2.0-or-later
// The GNOME family's back end against the real gsettings tool, with its keyfile
// store in a temporary configuration folder.
#include "backends/backends.h"
#include "platform/process/process.h"
#include "backends/fresh_copy.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace minateru {

namespace {

// Drives the back ends through their Apply and then asks the gsettings tool, in a process of its
// own, what was stored, so the checks rest on the setting and not on what a back end reports. The
// fixture's environment variables send both the settings store and the picture copies into one
// temporary folder, and they must be in place before a back end or the tool runs. Tests that need
// the copy itself follow the stored path or URI back to the file and compare its bytes.
class WallpaperGSettings : public ::testing::Test {
protected:
    // Declared before the variables below because members are built in this order and two of them
    // take dir.Path() in their initialisers.
    TTempDir dir;
    TEnvVar backend{"GSETTINGS_BACKEND", "keyfile"};
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path() + "/config"};
    // Quotes, blanks and Japanese in the data folder must survive every hand-over.
    TEnvVar data{"XDG_DATA_HOME", dir.Path() + "/da'ta \"ミナテル\""};

    void SetUp() override
    {
        // A skip here also keeps the test body from running, so the tests can count on the GNOME
        // schema.
        if (RunProcess({"gsettings", "list-keys", "org.gnome.desktop.background"}, 5000) != 0)
            GTEST_SKIP() << "gsettings or the GNOME background schema is missing";
    }
    // Returns the value as the tool prints it, less one trailing newline. Strings keep their
    // single quotes, which is why expected values are written like "'wallpaper'". A failed run is
    // recorded but does not stop the calling test.
    static std::string Get(const char* key)
    {
        std::string out;
        EXPECT_EQ(RunProcess({"gsettings", "get", "org.gnome.desktop.background", key}, 5000, &out), 0);
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

TEST_F(WallpaperGSettings, EachApplyShowsAFreshCopyInItsMode)
{
    const std::string file = dir.Write("ミナテル.bmp", "first content");
    TGnomeBackend gnome;
    struct Case {
        TWallpaperMode mode;
        const char* options;
    };
    const Case cases[] = {
        {TWallpaperMode::Tile, "'wallpaper'"},
        {TWallpaperMode::Stretch, "'stretched'"},
        {TWallpaperMode::Center, "'centered'"},
    };
    std::string previous;
    for (const Case& c : cases) {
        // The same path gets new bytes in each round, so the copy's content shows which Apply made
        // it.
        dir.Write("ミナテル.bmp", std::string("content for ") + c.options);
        ASSERT_TRUE(gnome.Apply(file, c.mode));
        EXPECT_EQ(Get("picture-options"), c.options);
        const std::string uri = Get("picture-uri");
        EXPECT_EQ(Get("picture-uri-dark"), uri);
        EXPECT_NE(uri, previous) << "the same path would show the cached picture";

        const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/minateru/desktop";
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (!entry.path().filename().string().starts_with("."))  // the record of the copies
                copies.push_back(entry.path().string());
        // Must stop the test on failure, as copies[0] is read next.
        ASSERT_EQ(copies.size(), 1u) << "earlier copies are removed";
        // The data folder's name holds an apostrophe. The tool prints a string containing one in
        // double quotes, so this match also shows that the URI carries it escaped.
        EXPECT_EQ(uri, "'" + FileUri(copies[0]) + "'");
        EXPECT_EQ(ReadFileBytes(copies[0]), std::string("content for ") + c.options);
        previous = uri;
    }
    // Shows that the settings went to the temporary store.
    EXPECT_TRUE(std::filesystem::exists(dir.File("config/glib-2.0/settings/keyfile")));
}

// While the desktop shows the program's picture a restore makes it again for the
// monitors of now; a picture the user chose there stays theirs.
TEST_F(WallpaperGSettings, ARestoreIsNeededWhileItShowsTheProgramsPicture)
{
    // This object never applies anything, so its answer can change below only through the stored
    // setting.
    const TGnomeBackend gnome;
    ASSERT_EQ(RunProcess({"gsettings", "set", "org.gnome.desktop.background", "picture-uri",
                          "'file:///usr/share/backgrounds/gnome/adwaita-l.jpg'"},
                         5000),
              0);
    EXPECT_TRUE(gnome.KeepsSetting()) << "the user's own picture";
    TGnomeBackend applying;
    ASSERT_TRUE(applying.Apply(dir.Write("w.bmp", "x"), TWallpaperMode::Center));
    EXPECT_FALSE(gnome.KeepsSetting()) << "the copy, in a data folder with quotes, blanks and Japanese";
}

TEST_F(WallpaperGSettings, MissingFileOrSchemaIsRefused)
{
    TGnomeBackend gnome;
    EXPECT_FALSE(gnome.Apply(dir.File("missing.bmp"), TWallpaperMode::Center));
    // No Cinnamon schema here: the tool refuses and nothing hangs.
    if (RunProcess({"gsettings", "list-keys", "org.cinnamon.desktop.background"}, 5000) != 0) {
        // The picture handed over exists, so the refusal comes from the schema and not from a
        // missing file.
        TCinnamonBackend cinnamon;
        EXPECT_FALSE(cinnamon.Apply(dir.Write("a.bmp", "x"), TWallpaperMode::Center));
    }
}

// MATE keeps a path, not a URI, in a text setting that takes UTF-8 only: a path that
// is not UTF-8 would crash gsettings.
TEST_F(WallpaperGSettings, MateGetsACopyAtAUtf8Path)
{
    if (RunProcess({"gsettings", "list-keys", "org.mate.background"}, 5000) != 0)
        GTEST_SKIP() << "the MATE background schema is missing";
    const std::string runtime = dir.MakeDir("run");
    TEnvVar runtimeDir("XDG_RUNTIME_DIR", runtime);
    // Both cases leave the runtime folder as the only place for a copy. In the first the data
    // folder's path is not UTF-8; in the second a file blocks the copies' folder and the
    // destination's own path is not UTF-8 either.
    const struct {
        const char* label;
        const char* dataName;
        bool dataFull;
        const char* destinationFolder;
    } cases[] = {
        {"Latin-1 data folder", "j\xfcrgen", false, "walls"},
        {"full data folder, Latin-1 destination", "data", true, "w\xe4nde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Overrides the fixture's data folder for this round only.
        TEnvVar dataHome("XDG_DATA_HOME", dir.MakeDir(c.dataName));
        if (c.dataFull) {
            dir.MakeDir(std::string(c.dataName) + "/minateru");
            dir.Write(std::string(c.dataName) + "/minateru/desktop", "not a folder");
        }
        dir.MakeDir(c.destinationFolder);
        const std::string file = dir.Write(std::string(c.destinationFolder) + "/w.bmp", c.label);
        TMateBackend mate;
        ASSERT_TRUE(mate.Apply(file, TWallpaperMode::Stretch));
        std::string shown;
        ASSERT_EQ(RunProcess({"gsettings", "get", "org.mate.background", "picture-filename"}, 5000, &shown), 0);
        ASSERT_TRUE(shown.starts_with("'" + runtime + "/minateru/") && shown.ends_with("'\n")) << shown;
        // Drops the opening quote, the closing quote and the newline, which the check above has
        // made sure of: "'/r/a'" and its newline are 7 characters, and 4 from position 1 give
        // /r/a.
        EXPECT_EQ(ReadFileBytes(shown.substr(1, shown.size() - 3)), c.label);
    }
}

}  // namespace

}  // namespace minateru
