// SPDX-License-Identifier: GPL-2.0-or-later
// The whole user journey on the real program under Xvfb, with keyboard and mouse
// input only: browse to a folder, preview, apply each style, add and jump to
// bookmarks, drop a file from another program, close, restart and find it restored.
#include "platform/files/files.h"
#include "process_tools.h"
#include "settings/settings_file_name.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace minateru {

namespace fs = std::filesystem;

namespace {
void SaveImage(const std::string& path, int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
}

uint32_t Field(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

struct TWallpaper {
    int width = 0, height = 0, bits = 0;
    std::string tile, style;
    bool operator==(const TWallpaper&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TWallpaper& w)
{
    return out << w.width << " x " << w.height << " at " << w.bits << ", tile " << w.tile << ", style " << w.style;
}

std::string HiveValue(const std::string& hive, const std::string& name)
{
    const std::string key = "\"" + name + "\"=\"";
    const std::size_t at = hive.find(key);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + key.size();
    return hive.substr(from, hive.find('"', from) - from);
}

class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb.Start(1024, 768, 24))
            GTEST_SKIP() << "Xvfb could not start";
        // A copy of its own, so that its settings file is this test's alone wherever it goes.
        program = bin.File("minateru");
        fs::copy_file(BuiltProgramPath(), program);
        photos = pictures.MakeDir("photos");
        drop = pictures.MakeDir("drop");
        SaveImage(photos + "/a-red.bmp", 40, 30, qRgb(220, 0, 0));
        SaveImage(photos + "/b-blue.jpg", 32, 24, qRgb(0, 0, 220));
        SaveImage(drop + "/green.bmp", 20, 10, qRgb(0, 200, 0));
        wallpaper = home.Path() + "/data/minateru/ミナテル.bmp";
        env = ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data"));
        env["HOME"] = home.Path();
    }
    void TearDown() override
    {
        if (pid > 0)
            WaitProcess(pid, 1);
    }

    TToolResult X(const std::vector<std::string>& args) { return RunTool(args, {{"DISPLAY", xvfb.Display()}}); }

    void Start(const std::string& folder)
    {
        pid = StartProcess({program}, env, folder);
        ASSERT_GT(pid, 0);
        window = FindProgramWindow(xvfb.Display());
        ASSERT_FALSE(window.empty()) << "no window";
        std::istringstream size(X({"xdotool", "getwindowgeometry", "--shell", window}).output);
        for (std::string line; std::getline(size, line);) {
            if (line.starts_with("WIDTH="))
                width = std::stoi(line.substr(6));
            if (line.starts_with("HEIGHT="))
                height = std::stoi(line.substr(7));
        }
        ASSERT_GT(width, 0);
        Focus();
    }
    void Focus() { EXPECT_EQ(X({"xdotool", "windowfocus", "--sync", window}).status, 0); }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            EXPECT_EQ(X({"xdotool", "key", "--delay", "30", key}).status, 0) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
    }
    // A click at client coordinates; the form's controls keep their design offsets
    // from the edges their anchors name, and the window opens at its design size.
    void Click(int x, int y, int repeat = 1)
    {
        EXPECT_EQ(X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                     "--repeat", std::to_string(repeat), "--delay", "80", "1"})
                      .status,
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    void ClickFirstFile() { Click(60, 38); }
    void ClickDirectoryList() { Click(200, 36); }
    void ClickApply() { Click(width - 217 - 48, height - 28 - 10); }
    void ClickAddFolder() { Click(width - 289 + 53, height - 201 + 61); }
    void ClickAddFile() { Click(width - 177 + 53, height - 201 + 61); }

    TWallpaper Current()
    {
        TWallpaper w;
        const std::string bytes = ReadFileBytes(wallpaper);
        if (bytes.size() >= 54) {
            w.width = int(Field(bytes, 18));
            w.height = int(Field(bytes, 22));
            w.bits = static_cast<unsigned char>(bytes[28]);
        }
        const std::string hive = ReadFileBytes(home.Path() + "/config/minateru/registry.reg");
        w.tile = HiveValue(hive, "TileWallpaper");
        w.style = HiveValue(hive, "WallpaperStyle");
        return w;
    }
    // Waits for the apply to land; the file is replaced whole, so a partial one is never seen.
    void ExpectWallpaper(const TWallpaper& expected, const std::string& what)
    {
        TWallpaper now;
        for (int i = 0; i < 300 && (now = Current()) != expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(now, expected) << what;
    }
    void ChooseStyle(int index)
    {
        Keys({"alt+s", "Home"});
        for (int i = 0; i < index; ++i)
            Keys({"Down"});
    }
    // Another program drags file onto the file list; the drop lands where the
    // pointer lets go.
    void DropFile(const std::string& file)
    {
        EXPECT_EQ(DropFromAnotherProgram(xvfb.Display(), file, window, 70, 110), 0)
            << "the drag source ends when its drag does";
        Focus();
    }
    void Close()
    {
        Focus();
        Keys({"alt+c"});
        EXPECT_EQ(WaitProcess(pid, 10000), 0);
        pid = -1;
    }

    TXvfbServer xvfb;
    TTempDir home, pictures, bin;
    std::string program, photos, drop, wallpaper, window;
    std::map<std::string, std::string> env;
    int pid = -1, width = 0, height = 0;
};
}  // namespace

TEST_F(JourneyTest, BrowsePreviewApplyBookmarkDropCloseAndRestore)
{
    const int depth = 32;  // a true-colour screen
    Start(pictures.Path());

    // Browse: the folder list shows the path down to the start folder, then its
    // folders; the last is "photos", and Return opens it.
    ClickDirectoryList();
    Keys({"End", "Return"});
    // Preview the first picture, then apply each style with the button.
    ClickFirstFile();
    const TWallpaper styles[] = {{1024, 768, 24, "0", "0"},
                                 {40, 30, depth, "0", "0"},
                                 {40, 30, depth, "1", "0"},
                                 {40, 30, depth, "0", "2"},
                                 {1024, 768, depth, "0", "0"}};
    for (int style = 0; style < 5; ++style) {
        ChooseStyle(style);
        fs::remove(wallpaper);
        ClickApply();
        ExpectWallpaper(styles[style], "style " + std::to_string(style));
    }

    // Bookmarks: the folder shown, then the picture previewed.
    ClickAddFolder();
    ClickAddFile();

    // Drop the green picture from another program: the browser moves to it.
    DropFile(drop + "/green.bmp");
    ChooseStyle(1);
    ClickApply();
    ExpectWallpaper({20, 10, depth, "0", "0"}, "the dropped picture");

    // Jump to the file bookmark (entry 2 below the fixed one) and apply it.
    Keys({"alt+b", "Home", "Down", "Down"});
    ClickApply();
    ExpectWallpaper({40, 30, depth, "0", "0"}, "the bookmarked picture");
    // The folder bookmark brings back the photos folder: its second picture.
    Keys({"alt+b", "Home", "Down"});
    ClickFirstFile();
    Keys({"Down", "space"});
    ClickApply();
    ExpectWallpaper({32, 24, depth, "0", "0"}, "the second picture of the bookmarked folder");
    Close();

    const std::string settings = ReadFileBytes(SettingsFileNameFor(program, home.File("config/minateru")));
    EXPECT_NE(settings.find("Count=2"), std::string::npos) << settings;
    EXPECT_NE(settings.find("0=" + photos + "/"), std::string::npos) << settings;
    EXPECT_NE(settings.find("1=" + photos + "/a-red.bmp"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Lastshow=" + photos + "/"), std::string::npos) << settings;

    // Restart elsewhere: the last folder, the style and the bookmarks come back.
    Start(home.Path());
    ClickFirstFile();
    ClickApply();
    ExpectWallpaper({40, 30, depth, "0", "0"}, "the first picture of the folder shown last, centred");
    Keys({"alt+b", "Home", "Down", "Down"});
    ChooseStyle(2);
    ClickApply();
    ExpectWallpaper({40, 30, depth, "1", "0"}, "the bookmarked picture after the restart");
    Close();
    EXPECT_EQ(ReadFileBytes(SettingsFileNameFor(program, home.File("config/minateru"))), settings)
        << "nothing changed, nothing lost";
}

}  // namespace minateru
