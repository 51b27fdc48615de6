// SPDX-License-Identifier: GPL-2.0-or-later
// The real program under Xvfb, driven with keyboard input only: choose a picture,
// a style, apply, close; then the wallpaper file, the desktop values and the
// settings file are checked.
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "process_tools.h"
#include "settings/settings_file_name.h"
#include "support/bmp_files.h"
#include "support/kind_files.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QImage>
#include <QLibraryInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    // The tests' locale is C: the program's own language.
    const Case cases[] = {
        {{"--help"}, 0, "使い方: minateru", ""},
        {{"--version"}, 0, "minateru 1.2", ""},
        {{"--frobnicate"}, 2, "", "minateru: 不明な引数です: --frobnicate"},
        {{"--set"}, 2, "", "--set には画像ファイルを指定してください"},
        {{"--set", "a.bmp", "--style", "5"}, 2, "", "--style には 0、1、2、3、4 か表示方法の名前"},
        {{"--set", "a.bmp", "--style", "1", "--style", "2"}, 2, "", "--style は一度だけ指定してください"},
        {{"--style", "1"}, 2, "", "--style と --destination は --set と一緒に指定してください"},
        {{"--help", "--version"}, 2, "", "--version はほかのオプションと一緒に指定できません"},
        {{"--restore", "--set", "a.bmp"}, 2, "", "--set は一度だけ"},
        {{"--set", "a.bmp", "--monitor"}, 2, "", "--monitor にはモニターの名前を指定してください"},
        {{"--set", "a.bmp", "--monitor", "A", "--monitor=B"}, 2, "", "--monitor は一度だけ指定してください"},
        {{"--monitor", "A"}, 2, "", "--monitor は --set と一緒に指定してください"},
        {{"--set", "a.bmp", "--monitor", "A", "--destination", "b.bmp"}, 2, "", "--monitor と --destination は一緒に"},
        {{"--watch"}, 2, "", "--watch は --restore と一緒に指定してください"},
        {{"--set", "a.bmp", "--watch"}, 2, "", "--watch は --restore と一緒に指定してください"},
        {{"--restore", "--watch", "--watch"}, 2, "", "--watch は一度だけ指定してください"},
        {{"--list-monitors", "--restore"}, 2, "", "--restore はほかのオプションと一緒に指定できません"},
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
            EXPECT_NE(err.output.find("使い方: minateru"), std::string::npos) << err.output;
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
    EXPECT_EQ(err.output.find("使い方"), std::string::npos) << err.output;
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
        EXPECT_NE(run.output.find("minateru: 標準出力: No space left on device"), std::string::npos)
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

// Under an address-space limit of 1 GiB: a file that would be held whole but cannot
// be ends in the program's out-of-memory text, not the C++ library's; files larger
// than any picture are decided by their header and their size, without a read of
// their body that the limit would not allow.
TEST_F(ProgramTest, CommandLineUnderAnAddressSpaceLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    auto sparse = [&](const std::string& name, const std::string& head, uint64_t size) {
        const std::string path = pictures.Write(name, head);
        EXPECT_EQ(truncate(path.c_str(), off_t(size)), 0);
        return path;
    };
    // The directory of an icon of one image, in a file of 1.5 GiB; a bitmap of 4 x 3.
    const std::string icon = std::string("\0\0\1\0\1\0", 6) + std::string(4, '\0') + std::string("\1\0\x20\0", 4) +
                             std::string("\x28\x40\0\0\x16\0\0\0", 8);
    const std::string bmp = std::string("BM") + std::string(8, '\0') + std::string("\x36\0\0\0\x28\0\0\0", 8) +
                            std::string("\x04\0\0\0\x03\0\0\0\x01\0\x18\0", 12) + std::string(24, '\0');
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {sparse("large.ico", icon, uint64_t(1536) << 20), "メモリが不足しています.\n"},
        {sparse("zeros.jpg", "", uint64_t(3) << 30), "JPEG エラー #53.\n"},
        {sparse("huge.bmp", bmp, uint64_t(3) << 30), "ビットマップ イメージは有効ではありません.\n"},
    };
    const std::string destination = home.Path() + "/data/shown.bmp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TToolResult err = RunTool({"sh", "-c", "ulimit -v 1048576 && exec \"$0\" \"$@\" 2>&1 >/dev/null",
                                         BuiltProgramPath(), "--set", c.file, "--destination", destination},
                                        env, 60000);
        EXPECT_EQ(err.status, 1);
        EXPECT_NE(err.output.find(c.message), std::string::npos) << err.output;
        EXPECT_FALSE(FileExists(destination));
    }
}

// --set takes the kinds beyond the form's; a copy of the program whose Qt has no image
// format plugins (its qt.conf points elsewhere, as on a system without the package)
// names the package instead of calling the file damaged.
TEST_F(ProgramTest, CommandLineSetReadsTheNewKindsAndNamesAMissingPlugin)
{
    const QImage clear = kindfiles::Transparent(24, 12);
    const std::string png = pictures.Write("t.png", kindfiles::Png(clear));
    const std::string webp = pictures.Write("t.webp", kindfiles::Webp(clear));
    const std::string destination = home.Path() + "/data/shown.bmp";
    for (const std::string& picture : {png, webp}) {
        SCOPED_TRACE(picture);
        const TToolResult err =
            ErrorOutput({BuiltProgramPath(), "--set", picture, "--style", "1", "--destination", destination}, env);
        EXPECT_EQ(err.status, 0) << err.output;
        QImage shown(QString::fromStdString(destination));
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == kindfiles::OverBlackExpected(clear));
    }
    {
        // The program opens libheif at its first such picture; it is not linked in.
        const std::string heic = pictures.Write("t.heic", kindfiles::Heif(clear, heif_compression_HEVC));
        const TToolResult err =
            ErrorOutput({BuiltProgramPath(), "--set", heic, "--style", "1", "--destination", destination}, env);
        EXPECT_EQ(err.status, 0) << err.output;
        const QImage shown = QImage(QString::fromStdString(destination)).convertToFormat(QImage::Format_RGB32);
        const QImage expected = kindfiles::OverBlackExpected(clear);
        ASSERT_EQ(shown.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 40);  // HEVC is lossy
    }

    TTempDir copy;
    const std::string plugins = copy.MakeDir("plugins");
    const std::string system = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    ASSERT_EQ(symlink((system + "/platforms").c_str(), (plugins + "/platforms").c_str()), 0);
    copy.Write("qt.conf", "[Paths]\nPlugins=" + plugins + "\n");
    const std::string program = copy.File("minateru");
    copy.Write("minateru", ReadFileBytes(BuiltProgramPath()));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const TToolResult err = ErrorOutput({program, "--set", webp, "--destination", destination}, env);
    EXPECT_EQ(err.status, 1);
    EXPECT_NE(err.output.find("WebP 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です.\n"),
              std::string::npos)
        << err.output;
}

}  // namespace minateru
