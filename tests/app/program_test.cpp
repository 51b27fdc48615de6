// The real program under Xvfb, driven with keyboard input only: choose a picture,
// a style, apply, close; then the wallpaper file, the desktop values and the
// settings file are checked.
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "process_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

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
        // The program keeps its settings beside itself: put back what was there.
        std::error_code error;
        std::filesystem::remove(SettingsPath(), error);
        if (hadSettings)
            SaveFileSafely(SettingsPath(), savedSettings);
    }
    static std::string SettingsPath() { return BuiltProgramPath() + ".ini"; }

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
}

}  // namespace minateru
