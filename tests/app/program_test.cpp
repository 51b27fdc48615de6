// The real program under Xvfb, driven with keyboard input only.
#include "platform/files.h"
#include "support/temp_dir.h"
#include "xvfb_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {
std::string ProgramPath()
{
    // The test program lives in tests/ of the build tree, the program beside it.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (xvfb.Display().empty())
            GTEST_SKIP() << "Xvfb could not start";
        hadSettings = FileExists(SettingsPath());
        if (hadSettings)
            savedSettings = ReadFileBytes(SettingsPath());
        env = {{"DISPLAY", xvfb.Display()},
               {"XDG_CONFIG_HOME", home.MakeDir("config")},
               {"XDG_DATA_HOME", home.MakeDir("data")},
               {"QT_QPA_PLATFORM", "xcb"}};
    }
    void TearDown() override
    {
        if (pid > 0)
            WaitProcess(pid, 1);
        // The program keeps its settings beside itself: put back what was there.
        std::error_code error;
        std::filesystem::remove(SettingsPath(), error);
        if (hadSettings)
            SaveFileAtomically(SettingsPath(), savedSettings);
    }
    static std::string SettingsPath() { return ProgramPath() + ".ini"; }
    // Starts the program and gives its window the keyboard focus.
    std::string Start()
    {
        pid = StartProcess({ProgramPath()}, env, pictures.Path());
        EXPECT_GT(pid, 0);
        const TToolResult found =
            xvfb.Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "ナギテラ 1.2"});
        std::string window = found.output.substr(0, found.output.find('\n'));
        EXPECT_FALSE(window.empty()) << "no window";
        // Without a window manager the focus must be given before any key.
        EXPECT_EQ(xvfb.Run({"xdotool", "windowfocus", "--sync", window}).status, 0);
        return window;
    }
    void Keys(const std::string& window, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            EXPECT_EQ(xvfb.Run({"xdotool", "key", "--window", window, "--delay", "50", key}).status, 0) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }

    TXvfbSession xvfb;
    TTempDir home, pictures;
    std::map<std::string, std::string> env;
    int pid = -1;
    bool hadSettings = false;
    std::string savedSettings;
};
}  // namespace

TEST_F(ProgramTest, OpensWithItsCaptionAndClosesFromTheKeyboard)
{
    const std::string window = Start();
    ASSERT_FALSE(window.empty());
    const TToolResult name = xvfb.Run({"xdotool", "getwindowname", window});
    EXPECT_EQ(name.output, "ナギテラ 1.2\n");
    Keys(window, {"alt+c"});
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    pid = -1;
}
