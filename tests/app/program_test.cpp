// SPDX-License-Identifier: GPL-2.0-or-later
// The real program under Xvfb, driven with keyboard input only: choose a picture,
// a style, apply, close; then the wallpaper file, the desktop values and the
// settings file are checked.
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "process_tools.h"
#include "settings/settings_file_name.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace minateru {

namespace {
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Start(1024, 768, 24))
            GTEST_SKIP() << "Xvfb could not start";
        hadSettings = FileExists(SettingsPath());
        if (hadSettings)
            savedSettings = ReadFileBytes(SettingsPath());
        env = ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data"));
    }
    void TearDown() override
    {
        if (pid > 0)
            WaitProcess(pid, 1);
        // A build tree of the user's own keeps the settings beside the program: put back
        // what was there.
        std::error_code error;
        std::filesystem::remove(SettingsPath(), error);
        if (hadSettings)
            SaveFileSafely(SettingsPath(), savedSettings);
    }
    std::string SettingsPath() const { return SettingsFileNameFor(BuiltProgramPath(), home.File("config/minateru")); }

    TToolResult X(const std::vector<std::string>& args) { return RunTool(args, {{"DISPLAY", xvfb.Display()}}); }

    // Starts the program in folder and gives its window the keyboard focus.
    std::string Start(const std::string& folder)
    {
        pid = StartProcess({BuiltProgramPath()}, env, folder);
        EXPECT_GT(pid, 0);
        std::string window = FindProgramWindow(xvfb.Display());
        EXPECT_FALSE(window.empty()) << "no window";
        // Without a window manager the focus must be given before any key.
        EXPECT_EQ(X({"xdotool", "windowfocus", "--sync", window}).status, 0);
        return window;
    }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            EXPECT_EQ(X({"xdotool", "key", "--delay", "30", key}).status, 0) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }

    TXvfbServer xvfb;
    TTempDir home, pictures;
    std::map<std::string, std::string> env;
    int pid = -1;
    bool hadSettings = false;
    std::string savedSettings;
};
}  // namespace

TEST_F(ProgramTest, AppliesAWallpaperWithTheKeyboardOnly)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(pictures.File("red.bmp")), "BMP"));

    const std::string window = Start(pictures.Path());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(X({"xdotool", "getwindowname", window}).output, "ナギテラ 1.2\n");
    // Nothing is selected yet, so the apply and add-file buttons are disabled and the
    // focus starts in Destination; seven Tabs reach the file list, Down moves to the
    // picture and Space selects it.
    Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Down", "space"});
    // Alt+S focuses the style box; two steps down from the first is "並べて表示" (tiled).
    Keys({"alt+s", "Home", "Down", "Down", "alt+r"});
    const std::string wallpaper = home.Path() + "/data/minateru/ミナテル.bmp";
    for (int i = 0; i < 50 && !FileExists(wallpaper); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Keys({"alt+c"});
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    pid = -1;

    const std::string bytes = ReadFileBytes(wallpaper);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 40);
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 30);
    const std::string hive = ReadFileBytes(home.Path() + "/config/minateru/registry.reg");
    EXPECT_NE(hive.find("\"TileWallpaper\"=\"1\""), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"WallpaperStyle\"=\"0\""), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"Wallpaper\"=\"" + wallpaper + "\""), std::string::npos) << hive;
    const std::string settings = ReadFileBytes(SettingsPath());
    EXPECT_NE(settings.find("Lastshow=" + pictures.Path() + "/"), std::string::npos) << settings;

    // The command line applies the same picture in the same style as the window did:
    // the same BMP, the same desktop values but the destination.
    const std::string other = home.Path() + "/data/other.bmp";
    EXPECT_EQ(RunTool({BuiltProgramPath(), "--set", pictures.File("red.bmp"), "--style", "2", "--destination", other},
                      env, 60000)
                  .status,
              0);
    EXPECT_EQ(ReadFileBytes(other), bytes);
    std::string expectedHive = hive;
    expectedHive.replace(expectedHive.find(wallpaper), wallpaper.size(), other);
    EXPECT_EQ(ReadFileBytes(home.Path() + "/config/minateru/registry.reg"), expectedHive);
}

// The program's standard error, its standard output dropped.
TToolResult ErrorOutput(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
{
    std::vector<std::string> shell = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null"};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunTool(shell, env, 60000);
}

TEST_F(ProgramTest, CommandLineAnswersWithoutAWindow)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // in standard output
        const char* err;  // in standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: minateru", ""},
        {{"--version"}, 0, "minateru 1.2", ""},
        {{"--frobnicate"}, 2, "", "unknown argument: --frobnicate"},
        {{"--set"}, 2, "", "--set needs a picture file"},
        {{"--set", "a.bmp", "--style", "5"}, 2, "", "--style takes 0, 1, 2, 3 or 4"},
        {{"--set", "a.bmp", "--style", "1", "--style", "2"}, 2, "", "--style goes once"},
        {{"--style", "1"}, 2, "", "--style and --destination go with --set"},
        {{"--help", "--version"}, 2, "", "goes alone"},
        {{"--restore", "--set", "a.bmp"}, 2, "", "--set goes once"},
        {{"--set", "a.bmp", "--monitor"}, 2, "", "--monitor needs a monitor's name"},
        {{"--set", "a.bmp", "--monitor", "A", "--monitor=B"}, 2, "", "--monitor goes once"},
        {{"--monitor", "A"}, 2, "", "--monitor goes with --set"},
        {{"--set", "a.bmp", "--monitor", "A", "--destination", "b.bmp"}, 2, "", "do not go together"},
        {{"--watch"}, 2, "", "--watch goes with --restore"},
        {{"--set", "a.bmp", "--watch"}, 2, "", "--watch goes with --restore"},
        {{"--restore", "--watch", "--watch"}, 2, "", "--watch goes once"},
        {{"--list-monitors", "--restore"}, 2, "", "goes alone"},
        // The test's X server has one monitor, Xvfb's own output.
        {{"--list-monitors"}, 0, "screen ", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {BuiltProgramPath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const TToolResult out = RunTool(args, env);
        EXPECT_EQ(out.status, c.status);
        EXPECT_NE(out.output.find(c.out), std::string::npos) << out.output;
        const TToolResult err = ErrorOutput(args, env);
        EXPECT_NE(err.output.find(c.err), std::string::npos) << err.output;
        if (c.status == 2) {
            EXPECT_NE(err.output.find("Usage: minateru"), std::string::npos) << err.output;
        }
    }
    EXPECT_EQ(X({"xdotool", "search", "--name", "ナギテラ"}).output, "") << "a window opened";
}

TEST_F(ProgramTest, CommandLineSetFailsWithTheProgramsOwnText)
{
    pictures.Write("broken.bmp", "BM not a bitmap");
    const std::string destination = home.Path() + "/data/shown.bmp";
    const TToolResult err = ErrorOutput({BuiltProgramPath(), "--set", pictures.File("broken.bmp"), "--destination",
                                         destination},
                                        env);
    EXPECT_EQ(err.status, 1);
    EXPECT_FALSE(err.output.empty());
    EXPECT_EQ(err.output.find("Usage"), std::string::npos) << err.output;
    EXPECT_FALSE(FileExists(destination));
    EXPECT_FALSE(FileExists(home.Path() + "/config/minateru/registry.reg"));
}

// What --set is given that it cannot take is named for what it is, and a
// destination that is the picture itself is refused; nothing is written or recorded.
TEST_F(ProgramTest, CommandLineSetSaysWhyItsFilesCannotBeUsed)
{
    const std::string picture = pictures.Write("p.bmp", SolidBmp(4, 3, 0x3060C0));
    const std::string bytes = ReadFileBytes(picture);
    const std::string folder = pictures.MakeDir("folder");
    const std::string fifo = pictures.File("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("p.bmp", pictures.File("link.bmp").c_str()), 0);
    ASSERT_EQ(link(picture.c_str(), pictures.File("hard.bmp").c_str()), 0);
    const std::string same = " は元の画像ファイルと同じファイルです.";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--set", folder}, folder + " は画像ファイルではなくフォルダです."},
        {{"--set", fifo}, fifo + " は画像ファイルではなく名前付きパイプです."},
        {{"--set", "/dev/null"}, "/dev/null は画像ファイルではなくデバイスです."},
        {{"--set", pictures.File("missing")}, "ファイル " + pictures.File("missing") + " を開けません."},
        {{"--set", picture, "--destination", picture}, "保存先 " + picture + same},
        {{"--set", picture, "--destination", folder + "/../p.bmp"}, "保存先 " + folder + "/../p.bmp" + same},
        {{"--set", picture, "--destination", pictures.File("link.bmp")}, "保存先 " + pictures.File("link.bmp") + same},
        {{"--set", pictures.File("link.bmp"), "--destination", pictures.File("hard.bmp")},
         "保存先 " + pictures.File("hard.bmp") + same},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {BuiltProgramPath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        const TToolResult err = ErrorOutput(args, env);
        EXPECT_EQ(err.status, 1);
        EXPECT_NE(err.output.find(c.message + "\n"), std::string::npos) << err.output;
        EXPECT_EQ(ReadFileBytes(picture), bytes);
    }
    EXPECT_FALSE(FileExists(home.Path() + "/data/minateru/ミナテル.bmp"));
    EXPECT_FALSE(FileExists(home.Path() + "/config/minateru/registry.reg"));
}

// Text that cannot be written (a full disk) is a failure, said on standard error.
TEST_F(ProgramTest, CommandLineFailsWhenItsTextCannotBeWritten)
{
    for (const char* option : {"--help", "--version"}) {
        const TToolResult run =
            RunTool({"sh", "-c", "exec \"$0\" \"$1\" 2>&1 >/dev/full", BuiltProgramPath(), option}, env);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_NE(run.output.find("minateru: standard output: No space left on device"), std::string::npos)
            << option << ": " << run.output;
    }
}

// A hive that cannot be parsed: nothing is recorded, the wallpaper is shown all the
// same, and the command line says why once.
TEST_F(ProgramTest, CommandLineOverADamagedHiveShowsTheWallpaperAndSaysWhyOnce)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(20, 160, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString(pictures.File("green.bmp")), "BMP"));
    const std::string hive = home.Path() + "/config/minateru/registry.reg";
    home.MakeDir("config/minateru");
    const std::string damaged = "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n"
                                "\"Wallpaper\"=\"" + pictures.File("green.bmp") + "\r\n";
    home.Write("config/minateru/registry.reg", damaged);
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string destination = home.Path() + "/data/shown.bmp";
    const TToolResult set =
        ErrorOutput({BuiltProgramPath(), "--set", pictures.File("green.bmp"), "--destination", destination}, env);
    EXPECT_EQ(set.status, 0) << set.output;
    EXPECT_EQ(count(set.output, "レジストリ ファイル " + hive + " は壊れています (4 行目: "), 1u) << set.output;
    EXPECT_TRUE(FileExists(destination));
    EXPECT_NE(X({"xprop", "-root", "_XROOTPMAP_ID"}).output.find("pixmap id"), std::string::npos);
    const TToolResult restore = ErrorOutput({BuiltProgramPath(), "--restore"}, env);
    EXPECT_EQ(restore.status, 0) << restore.output;
    EXPECT_EQ(count(restore.output, "は壊れています"), 1u) << restore.output;
    EXPECT_EQ(ReadFileBytes(hive), damaged);
}

// A FIFO whose reader takes nothing: the write is given up with the write error.
TEST_F(ProgramTest, CommandLineSetGivesUpOnAFifoNobodyReads)
{
    QImage picture(200, 200, QImage::Format_RGB32);  // more than a pipe holds
    picture.fill(qRgb(20, 40, 160));
    ASSERT_TRUE(picture.save(QString::fromStdString(pictures.File("blue.bmp")), "BMP"));
    const std::string fifo = home.File("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const TToolResult set = ErrorOutput(
        {BuiltProgramPath(), "--set", pictures.File("blue.bmp"), "--style", "1", "--destination", fifo}, env);
    close(reader);
    EXPECT_EQ(set.status, 1) << set.output;
    EXPECT_NE(set.output.find("ストリームへの書き込みエラー."), std::string::npos) << set.output;
    EXPECT_FALSE(FileExists(home.Path() + "/config/minateru/registry.reg"));
}

}  // namespace minateru
