// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh copies for desktops that cache by path: only the program's own copies are
// cleaned up, never a file the user chose, and a copy that cannot be written hands
// the desktop the file itself.
#include "backends/fresh_copy.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>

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

TEST(FreshCopy, PathRules)
{
    const struct {
        const char* path;
        TPathRule rule;
        bool follows;
    } cases[] = {
        {"/home/jean-luc/.local/share/minateru/desktop/minateru-fresh-0123456789abcdef.bmp", TPathRule::SwayLiteral,
         true},
        {"/srv/a+b/C_9.bmp", TPathRule::SwayLiteral, true},
        // Relative paths depend on sway's working folder.
        {"walls/a.bmp", TPathRule::SwayLiteral, false},
        {"/a`id`b.bmp", TPathRule::SwayLiteral, false},
        {"/a$(id)b.bmp", TPathRule::SwayLiteral, false},
        {"/a$HOME.bmp", TPathRule::SwayLiteral, false},
        {"/a\"b.bmp", TPathRule::SwayLiteral, false},
        {"/a\\b.bmp", TPathRule::SwayLiteral, false},
        {"/a*b.bmp", TPathRule::SwayLiteral, false},
        {"/a?b.bmp", TPathRule::SwayLiteral, false},
        {"/a[b].bmp", TPathRule::SwayLiteral, false},
        {"/home/o'brien/a.bmp", TPathRule::SwayLiteral, false},
        {"/a\x01" "b.bmp", TPathRule::SwayLiteral, false},
        {"/a\nb.bmp", TPathRule::SwayLiteral, false},
        {"/a b.bmp", TPathRule::SwayLiteral, false},
        {"/a\tb.bmp", TPathRule::SwayLiteral, false},
        {"/a;b,c.bmp", TPathRule::SwayLiteral, false},
        {"/~/a#b{c}(d)|e&f<g>h=i.bmp", TPathRule::SwayLiteral, false},
        {"/home/太郎/a.bmp", TPathRule::SwayLiteral, false},
        {"/home/太郎/a`$\"b.bmp", TPathRule::Utf8, true},
        {"/home/j\xfcrgen/a.bmp", TPathRule::Utf8, false},
        // Overlong "/" and an encoded surrogate are not UTF-8 either.
        {"/a\xc0\xaf" "b.bmp", TPathRule::Utf8, false},
        {"/a\xed\xa0\x80" "b.bmp", TPathRule::Utf8, false},
        {"/home/j\xfcrgen/a`b.bmp", TPathRule::Bytes, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathFollowsRule(c.path, c.rule), c.follows) << c.path << " rule " << static_cast<int>(c.rule);
}

// Where a copy goes for a desktop that takes only some paths: the data folder when
// its path is taken, else the session's runtime folder, else the file itself when
// its path is taken and no copy can be written; never anything else.
TEST(FreshCopy, GoesWhereTheDesktopTakesThePath)
{
    enum class TWhere { Data, Runtime, File, Nowhere };
    const struct {
        const char* label;
        TPathRule rule;
        const char* dataName;     // the data home's folder name
        bool dataBlocked;         // a file where the copies' folder would be
        const char* runtime;      // "ok", "blocked", "link" (the folder is a link) or "unset"
        const char* fileName;     // the destination's folder name
        TWhere where;
        const char* reason;       // part of the reason when nowhere
    } cases[] = {
        {"sway, plain data folder", TPathRule::SwayLiteral, "data", false, "ok", "walls", TWhere::Data, ""},
        {"sway, backtick in the data folder", TPathRule::SwayLiteral, "da`touch x`ta", false, "ok", "walls",
         TWhere::Runtime, ""},
        {"sway, a quote in the data folder", TPathRule::SwayLiteral, "o'brien", false, "ok", "walls", TWhere::Runtime,
         ""},
        {"sway, full data folder", TPathRule::SwayLiteral, "data", true, "ok", "walls", TWhere::Runtime, ""},
        {"sway, nowhere to copy, plain file", TPathRule::SwayLiteral, "data", true, "blocked", "walls", TWhere::File,
         ""},
        {"sway, nowhere to copy, hostile file", TPathRule::SwayLiteral, "data", true, "blocked", "w`id`alls",
         TWhere::Nowhere, "no copy could be written"},
        {"sway, hostile everywhere, no runtime folder", TPathRule::SwayLiteral, "d$ata", false, "unset", "w*alls",
         TWhere::Nowhere, "sway would not take literally"},
        {"sway, runtime folder a link", TPathRule::SwayLiteral, "d ata", false, "link", "walls", TWhere::File, ""},
        {"utf-8, plain data folder", TPathRule::Utf8, "ミナテル", false, "ok", "walls", TWhere::Data, ""},
        {"utf-8, Latin-1 data folder", TPathRule::Utf8, "j\xfcrgen", false, "ok", "walls", TWhere::Runtime, ""},
        {"utf-8, nowhere to copy, Latin-1 file", TPathRule::Utf8, "j\xfcrgen", false, "blocked", "w\xe4lls",
         TWhere::Nowhere, "not valid UTF-8"},
        // The others keep the copy in the data folder, which lasts beyond the session.
        {"bytes, full data folder", TPathRule::Bytes, "data", true, "ok", "w\xe4`lls", TWhere::File, ""},
        {"bytes, Latin-1 data folder", TPathRule::Bytes, "j\xfcrgen", false, "ok", "walls", TWhere::Data, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TTempDir dir;
        const std::string data = dir.MakeDir(c.dataName);
        if (c.dataBlocked) {
            dir.MakeDir(std::string(c.dataName) + "/minateru");
            dir.Write(std::string(c.dataName) + "/minateru/desktop", "not a folder");
        }
        const std::string runtime = dir.MakeDir("run");
        if (std::string(c.runtime) == "blocked")
            dir.Write("run/minateru", "not a folder");
        if (std::string(c.runtime) == "link")
            std::filesystem::create_directory_symlink(dir.MakeDir("elsewhere"), runtime + "/minateru");
        TEnvVar dataHome("XDG_DATA_HOME", data);
        TEnvVar runtimeDir("XDG_RUNTIME_DIR",
                           std::string(c.runtime) == "unset" ? std::nullopt : std::optional<std::string>(runtime));
        dir.MakeDir(c.fileName);
        const std::string file = dir.Write(std::string(c.fileName) + "/w.bmp", "picture");

        const TFreshCopy copy = FreshWallpaperCopy(file, c.rule);
        switch (c.where) {
        case TWhere::Data:
            EXPECT_EQ(std::filesystem::path(copy.Path).parent_path(), data + "/minateru/desktop");
            break;
        case TWhere::Runtime:
            EXPECT_EQ(std::filesystem::path(copy.Path).parent_path(), runtime + "/minateru");
            break;
        case TWhere::File: EXPECT_EQ(copy.Path, file); break;
        case TWhere::Nowhere:
            EXPECT_EQ(copy.Path, "");
            EXPECT_NE(copy.Reason.find(c.reason), std::string::npos) << copy.Reason;
            break;
        }
        if (std::string(c.runtime) == "link") {
            EXPECT_EQ(FolderNames(dir.Path() + "/elsewhere"), std::vector<std::string>{}) << "a link is not followed";
        }
        if (!copy.Path.empty()) {
            EXPECT_TRUE(PathFollowsRule(copy.Path, c.rule)) << copy.Path;
            EXPECT_EQ(ReadFileBytes(copy.Path), "picture");
        }
    }
}

TEST(FreshCopy, ACopyInOnePlaceRemovesTheOneInTheOther)
{
    TTempDir dir;
    TEnvVar dataHome("XDG_DATA_HOME", dir.MakeDir("data"));
    TEnvVar runtimeDir("XDG_RUNTIME_DIR", dir.MakeDir("run"));
    const std::string file = dir.Write("w.bmp", "picture");
    // The data folder full for a while: the copy goes to the runtime folder.
    dir.MakeDir("data/minateru");
    const std::string blocker = dir.Write("data/minateru/desktop", "not a folder");
    const std::string first = FreshWallpaperCopy(file, TPathRule::SwayLiteral).Path;
    ASSERT_EQ(std::filesystem::path(first).parent_path(), dir.File("run/minateru"));
    std::filesystem::remove(blocker);
    const std::string second = FreshWallpaperCopy(file, TPathRule::SwayLiteral).Path;
    ASSERT_EQ(std::filesystem::path(second).parent_path(), dir.File("data/minateru/desktop"));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(Names(dir.File("run/minateru")), std::set<std::string>{});
    // And back: the desktops that take any path keep theirs in the data folder alone.
    const std::string third = FreshWallpaperCopy(file);
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(Names(dir.File("data/minateru/desktop")), std::set<std::string>{std::filesystem::path(third).filename()});
}

// A request with a picture per monitor makes its copies together: each file copied
// once, all of them kept until the next request's copies replace them.
TEST(FreshCopy, CopiesOfOneRequestStayTogether)
{
    TTempDir dir;
    TEnvVar data("XDG_DATA_HOME", dir.Path());
    const std::string folder = dir.MakeDir("minateru/desktop");
    const std::string a = dir.Write("a.bmp", "a"), b = dir.Write("b.bmp", "b");
    std::set<std::string> first;
    {
        TFreshCopies copies(TPathRule::Bytes);
        const TFreshCopy copyA = copies.Copy(a), copyB = copies.Copy(b);
        EXPECT_EQ(copies.Copy(a).Path, copyA.Path) << "the same file, the same copy";
        EXPECT_EQ(ReadFileBytes(copyA.Path), "a");
        EXPECT_EQ(ReadFileBytes(copyB.Path), "b");
        first = {std::filesystem::path(copyA.Path).filename(), std::filesystem::path(copyB.Path).filename()};
    }
    EXPECT_EQ(Names(folder), first);
    const std::string next = FreshWallpaperCopy(b);
    EXPECT_EQ(Names(folder), std::set<std::string>{std::filesystem::path(next).filename()});
}

TEST(FreshCopy, MonitorPicturesAreCleanedByTheirRecordOnly)
{
    TTempDir dir;
    TEnvVar data("XDG_DATA_HOME", dir.Path());
    const std::string folder = dir.MakeDir("minateru/desktop");
    // The user's own file of the very form, never on the record.
    const std::string users = dir.Write("minateru/desktop/minateru-monitor-0123456789abcdef.bmp", "mine");
    const std::string kept = NewMonitorPicturePath();
    const std::string dropped = NewMonitorPicturePath();
    // One cut short: its path was handed out, its file never finished.
    const std::string cut = NewMonitorPicturePath();
    ASSERT_NE(kept, dropped);
    EXPECT_TRUE(IsMonitorPicturePath(kept));
    EXPECT_FALSE(IsFreshWallpaperPath(kept));
    EXPECT_FALSE(IsMonitorPicturePath(dir.File("a.bmp")));
    for (const std::string& path : {kept, dropped})
        std::ofstream(path) << "picture";
    // A copy for a desktop is of another kind: neither cleans the other.
    const std::string copy = FreshWallpaperCopy(kept);
    KeepMonitorPictures({kept});
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_EQ(ReadFileBytes(users), "mine");
    EXPECT_TRUE(std::filesystem::exists(copy));
    KeepMonitorPictures({});
    EXPECT_EQ(Names(folder), (std::set<std::string>{std::filesystem::path(users).filename(),
                                                    std::filesystem::path(copy).filename()}));
}

}  // namespace

}  // namespace minateru
