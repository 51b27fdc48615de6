// SPDX-License-Identifier: GPL-2.0-or-later
// The real program's command line as scripts and file managers use it: one language
// for everything it says, the user's; its exit statuses; Qt's own options; the style
// a --set repeats; a picture named for the window, selected as a dropped one is.
#include "platform/files/files.h"
#include "process_tools.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace minateru {

namespace {
class ProgramCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Start(640, 480, 24))
            GTEST_SKIP() << "Xvfb could not start";
        env = ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data"));
        picture = pictures.Write("p.bmp", SolidBmp(40, 30, 0xC81E1E));
    }
    void TearDown() override
    {
        if (pid > 0)
            WaitProcess(pid, 1);
    }
    // The program's run: its status, and its standard output or standard error.
    TToolResult Run(const std::vector<std::string>& args, std::map<std::string, std::string> with = {},
                    bool errors = false)
    {
        std::map<std::string, std::string> all = env;
        for (auto& [key, value] : with)
            all[key] = value;
        std::vector<std::string> command = {"sh", "-c", errors ? "exec \"$0\" \"$@\" 2>&1 >/dev/null" : "exec \"$0\" \"$@\"",
                                            BuiltProgramPath()};
        command.insert(command.end(), args.begin(), args.end());
        return RunTool(command, all, 60000);
    }
    // Width, height and bits per pixel of the BMP file.
    static std::vector<int> Header(const std::string& path)
    {
        const std::string bytes = ReadFileBytes(path);
        if (bytes.size() < 54)
            return {};
        auto field = [&](std::size_t at, int size) {
            int v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        return {field(18, 4), field(22, 4), field(28, 2)};
    }
    std::string Wallpaper() const { return home.Path() + "/data/minateru/ミナテル.bmp"; }
    std::string Hive() const { return home.Path() + "/config/minateru/registry.reg"; }

    TXvfbServer xvfb;
    TTempDir home, pictures;
    std::map<std::string, std::string> env;
    std::string picture;
    int pid = -1;
};
}  // namespace

TEST_F(ProgramCommandLine, EverythingItSaysIsInTheUsersLanguage)
{
    const std::string missing = pictures.File("missing.bmp");
    struct {
        const char* locale;
        const char *help, *refused, *failed;
    } cases[] = {
        {"en_US.UTF-8", "Usage: minateru", "minateru: unknown argument: -x",
         "The file %s cannot be opened."},
        {"de_DE.UTF-8", "Usage: minateru", "minateru: unknown argument: -x", "The file %s cannot be opened."},
        {"ja_JP.UTF-8", "使い方: minateru", "minateru: 不明な引数です: -x", "ファイル %s を開けません."},
        // The plain locales speak the program's own language.
        {"C", "使い方: minateru", "minateru: 不明な引数です: -x", "ファイル %s を開けません."},
        {"POSIX", "使い方: minateru", "minateru: 不明な引数です: -x", "ファイル %s を開けません."},
        {"C.UTF-8", "使い方: minateru", "minateru: 不明な引数です: -x", "ファイル %s を開けません."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::map<std::string, std::string> locale = {{"LC_ALL", c.locale}};
        const TToolResult help = Run({"--help"}, locale);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output.find(c.help), 0u) << help.output;
        const TToolResult refused = Run({"-x"}, locale, true);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output.find(std::string(c.refused) + "\n" + c.help), 0u) << refused.output;
        const TToolResult failed = Run({"--set", missing}, locale, true);
        EXPECT_EQ(failed.status, 1);
        std::string message = c.failed;
        message.replace(message.find("%s"), 2, missing);
        EXPECT_NE(failed.output.find(message + "\n"), std::string::npos) << failed.output;
    }
}

// Why no desktop showed the picture, as the back end gives it, in the user's
// language with the rest of the warning: here the root window's, whose file went
// after the apply.
TEST_F(ProgramCommandLine, TheDesktopsReasonIsInTheUsersLanguage)
{
    ASSERT_EQ(Run({"--set", picture}, {}, true).status, 0);
    ASSERT_TRUE(std::filesystem::remove(Wallpaper()));
    const std::string japanese = "minateru: 警告: デスクトップに壁紙が表示されませんでした (X11 は画像を受け取りません"
                                 "でした (ファイル " +
                                 Wallpaper() + " を読み込めません))\n";
    const struct {
        const char* lang;
        std::string said;
    } cases[] = {
        {"ja_JP.UTF-8", japanese},
        {"C", japanese},
        {"en_US.UTF-8", "minateru: warning: the desktop did not show the wallpaper (X11 did not take the picture "
                        "(the file " +
                            Wallpaper() + " cannot be read))\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const TToolResult restore =
            Run({"--restore"}, {{"LANG", c.lang}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", ""}}, true);
        EXPECT_EQ(restore.status, 3);
        EXPECT_NE(restore.output.find(c.said), std::string::npos) << restore.output;
    }
}

TEST_F(ProgramCommandLine, HelpNamesTheExitStatusesAndTheFilesItWrites)
{
    for (const char* locale : {"C", "ja_JP.UTF-8"}) {
        const std::string help = Run({"--help"}, {{"LC_ALL", locale}}).output;
        for (const char* named : {"  0  ", "  1  ", "  2  ", "  3  ", "ミナテル.bmp", "minateru/desktop/", "registry.reg",
                                  "applied-style", "apply.lock", "minateru.ini", "fit-smooth", "-platform"})
            EXPECT_NE(help.find(named), std::string::npos) << locale << ": " << named;
    }
}

// Status 3 tells a script that the file is written and recorded, but nothing showed
// it; Qt's own option here opens no display at all.
TEST_F(ProgramCommandLine, ShownOrNotTheStatusSays)
{
    const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    const TToolResult refused = Run({"--set", picture}, noDisplay, true);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_FALSE(FileExists(Wallpaper()));

    TToolResult unshown = Run({"--set", picture, "-platform", "offscreen"}, noDisplay, true);
    EXPECT_EQ(unshown.status, 3) << unshown.output;
    EXPECT_NE(unshown.output.find("minateru: 警告: デスクトップに壁紙が表示されませんでした (壁紙を表示するデスクトップがありません)"),
              std::string::npos)
        << unshown.output;
    EXPECT_TRUE(FileExists(Wallpaper()));
    EXPECT_NE(ReadFileBytes(Hive()).find("\"Wallpaper\"=\"" + Wallpaper() + "\""), std::string::npos);
    unshown = Run({"--restore"}, noDisplay, true);
    EXPECT_EQ(unshown.status, 3) << unshown.output;

    // On the X server the root window shows it.
    const TToolResult shown = Run({"--set", picture}, {}, true);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_EQ(shown.output.find("警告"), std::string::npos) << shown.output;
    EXPECT_EQ(Run({"--restore"}, {}, true).status, 0);
}

// Styles 0, 1 and 4 record the same desktop values: a --set without a style repeats
// the one applied last until the values change.
TEST_F(ProgramCommandLine, SetRepeatsTheStyleAppliedLast)
{
    // Style 0 writes 24 bits per pixel, the others the screen's depth.
    const std::vector<int> fitted = {640, 480, 24}, smooth = {640, 480, 32}, unchanged = {40, 30, 32};
    ASSERT_EQ(Run({"--set", picture, "--style", "fit-smooth"}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), smooth);
    ASSERT_EQ(Run({"--set", picture}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), smooth) << "composed in style 1";
    ASSERT_EQ(Run({"--set", picture, "--style", "centre"}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), unchanged);
    ASSERT_EQ(Run({"--set", picture, "--style", "中央に表示（アスペクト比固定で拡大）"}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), fitted);
    ASSERT_EQ(Run({"--set", picture}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), fitted);
    // Another program tiles the wallpaper: the values say so, and they win.
    std::string hive = ReadFileBytes(Hive());
    const std::string centred = "\"TileWallpaper\"=\"0\"";
    hive.replace(hive.find(centred), centred.size(), "\"TileWallpaper\"=\"1\"");
    home.Write("config/minateru/registry.reg", hive);
    ASSERT_EQ(Run({"--set", picture}).status, 0);
    EXPECT_EQ(Header(Wallpaper()), unchanged);
    EXPECT_NE(ReadFileBytes(Hive()).find("\"TileWallpaper\"=\"1\""), std::string::npos);
}

// A file manager's "Open with" starts the program with the picture: it is selected as
// a dropped one is, by the first 255 bytes of its path, so the apply key applies it.
TEST_F(ProgramCommandLine, PictureNamedForTheWindowIsSelectedAsADroppedOneIs)
{
    struct {
        const char* label;
        std::string file;        // what the program is given
        std::string workingDir;  // where it starts
        std::vector<int> applied;
    } cases[] = {
        {"by its own name", "p.bmp", pictures.Path(), {40, 30, 32}},
        {"by a path of more than 255 bytes", "", pictures.Path(), {9, 7, 32}},
    };
    // A folder whose picture's path is exactly 255 bytes long, named with more after it.
    const std::string deep = pictures.Path() + "/" + std::string(248 - pictures.Path().size(), 'd');
    ASSERT_EQ(RunTool({"mkdir", deep}).status, 0);
    pictures.Write(deep.substr(pictures.Path().size() + 1) + "/q.bmp", SolidBmp(9, 7, 0x1EC81E));
    ASSERT_EQ((deep + "/q.bmp").size(), 255u);
    cases[1].file = deep + "/q.bmp.not-this-one";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(Wallpaper());
        pid = StartProcess({BuiltProgramPath(), c.file}, env, c.workingDir);
        ASSERT_GT(pid, 0);
        const std::string window = FindProgramWindow(xvfb.Display());
        ASSERT_FALSE(window.empty());
        const std::map<std::string, std::string> display = {{"DISPLAY", xvfb.Display()}};
        EXPECT_EQ(RunTool({"xdotool", "windowfocus", "--sync", window}, display).status, 0);
        EXPECT_EQ(RunTool({"xdotool", "key", "--delay", "30", "alt+r"}, display).status, 0);
        for (int i = 0; i < 100 && Header(Wallpaper()).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Header(Wallpaper()), c.applied);
        EXPECT_EQ(RunTool({"xdotool", "key", "--delay", "30", "alt+c"}, display).status, 0);
        EXPECT_EQ(WaitProcess(pid, 10000), 0);
        pid = -1;
    }
}

TEST_F(ProgramCommandLine, TheWindowSpeaksEnglishInAnEnglishLocale)
{
    std::map<std::string, std::string> english = env;
    english["LC_ALL"] = "en_GB.UTF-8";
    pid = StartProcess({BuiltProgramPath(), "-platform", "xcb"}, english, pictures.Path());
    ASSERT_GT(pid, 0);
    const std::string window = FindProgramWindow(xvfb.Display(), "Nagitera 1.2");
    ASSERT_FALSE(window.empty());
    const std::map<std::string, std::string> display = {{"DISPLAY", xvfb.Display()}};
    EXPECT_EQ(RunTool({"xdotool", "getwindowname", window}, display).output, "Nagitera 1.2\n");
    EXPECT_EQ(RunTool({"xdotool", "windowfocus", "--sync", window}, display).status, 0);
    EXPECT_EQ(RunTool({"xdotool", "key", "--delay", "30", "alt+c"}, display).status, 0);
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    pid = -1;
}

}  // namespace minateru
