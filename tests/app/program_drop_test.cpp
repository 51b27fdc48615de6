// SPDX-License-Identifier: GPL-2.0-or-later
// Files dragged from another program onto the real program under a window manager,
// so that the other program's window is the active one while the drop lands: a
// picture dropped on the edit box is selected and leaves the destination as it was;
// the box for a file that is no picture opens over the window, wherever it stands.
#include "process_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace minateru {

namespace {

struct TGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

class ProgramDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasWindowManager())
            GTEST_SKIP() << "openbox is not installed";
        if (!xvfb.Start(1024, 768, 24))
            GTEST_SKIP() << "Xvfb could not start";
        wm = StartWindowManager(xvfb.Display(), home.MakeDir("wm"));
        ASSERT_GT(wm, 0) << "openbox did not come up";
        // A copy of its own, so that its settings file beside it is this test's alone.
        program = bin.File("minateru");
        std::filesystem::copy_file(BuiltProgramPath(), program);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 200));
        ASSERT_TRUE(image.save(QString::fromStdString(pictures.File("blue.bmp"))));
        pictures.Write("broken.bmp", "no picture");
        wallpaper = home.Path() + "/data/minateru/ミナテル.bmp";
        pid = StartProcess({program}, ProgramEnvironment(xvfb.Display(), home.MakeDir("config"), home.MakeDir("data")),
                           pictures.Path());
        ASSERT_GT(pid, 0);
        window = FindProgramWindow(xvfb.Display());
        ASSERT_FALSE(window.empty()) << "no window";
        // The program centres its frame once the window manager has framed it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void TearDown() override
    {
        if (pid > 0)
            WaitProcess(pid, 1);
        if (wm > 0)
            WaitProcess(wm, 1);
    }

    TToolResult Xdo(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return RunTool(args, {{"DISPLAY", xvfb.Display()}});
    }
    TGeometry Geometry(const std::string& id)
    {
        TGeometry g;
        std::istringstream lines(Xdo({"getwindowgeometry", "--shell", id}).output);
        for (std::string line; std::getline(lines, line);) {
            for (auto [name, field] :
                 {std::pair{"X=", &g.x}, {"Y=", &g.y}, {"WIDTH=", &g.width}, {"HEIGHT=", &g.height}})
                if (line.starts_with(name))
                    *field = std::atoi(line.c_str() + std::string_view(name).size());
        }
        return g;
    }
    // The message box's window: the application's title alone.
    std::string FindBox()
    {
        for (int i = 0; i < 100; ++i) {
            const std::string found = Xdo({"search", "--onlyvisible", "--name", "^ミナテル$"}).output;
            if (!found.empty())
                return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    void Keys(const std::string& id, std::initializer_list<const char*> keys)
    {
        Xdo({"windowactivate", "--sync", id});
        for (const char* key : keys) {
            EXPECT_EQ(Xdo({"key", "--delay", "30", key}).status, 0) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
    }
    std::string Drop(const std::string& file, int x, int y)
    {
        EXPECT_EQ(DropFromAnotherProgram(xvfb.Display(), pictures.File(file), window, x, y), 0) << file;
        return pictures.File(file);
    }

    TXvfbServer xvfb;
    TTempDir home, pictures, bin;
    std::string program, wallpaper, window;
    int wm = -1, pid = -1;
};

uint32_t Field(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

}  // namespace

// Dropped on the edit box, a file is selected as anywhere else and its URL is not
// pasted into the path: the next apply writes the picture to the destination.
TEST_F(ProgramDropTest, PictureDroppedOnTheEditBoxIsSelectedAndApplied)
{
    // The middle of the destination box, at its design place.
    Drop("blue.bmp", 275, 351);
    // Centred at its own size, so that the file shows which picture was applied.
    Keys(window, {"alt+s", "Home", "Down", "alt+r"});
    std::string bytes;
    for (int i = 0; i < 100 && (bytes = ReadFileBytes(wallpaper)).size() < 54; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(bytes.size(), 54u) << "no wallpaper at the destination";
    EXPECT_EQ(Field(bytes, 18), 64u);
    EXPECT_EQ(Field(bytes, 22), 48u);
    EXPECT_TRUE(Xdo({"search", "--onlyvisible", "--name", "^ミナテル$"}).output.empty()) << "an error box opened";
}

// The window moved away from the middle of the screen: the box opens over it, not
// where a box without an owner would, while the other program is active.
TEST_F(ProgramDropTest, InvalidPictureBoxOpensOverTheWindow)
{
    Xdo({"windowmove", "--sync", window, "20", "20"});
    const TGeometry form = Geometry(window);
    ASSERT_LT(form.CentreX(), 1024 / 2 - 100) << "the window did not move";
    // The preview under the folder list.
    Drop("broken.bmp", 300, 200);
    const std::string box = FindBox();
    ASSERT_FALSE(box.empty()) << "no box for the file that is no picture";
    const TGeometry shown = Geometry(box);
    EXPECT_LE(std::abs(shown.CentreX() - form.CentreX()), 4) << shown.x << "," << shown.y;
    EXPECT_LE(std::abs(shown.CentreY() - form.CentreY()), 30) << shown.x << "," << shown.y;
    // Return closes the box; the window closes after it.
    Keys(box, {"Return"});
    Keys(window, {"alt+c"});
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    pid = -1;
}

}  // namespace minateru
