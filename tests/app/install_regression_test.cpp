// The installed program: cmake --install puts every file where a Linux desktop finds
// it, the desktop entry and the metadata pass their validators, and the copy runs
// from a folder it cannot write, keeping its settings in the user's config folder.
#include "process_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace minateru {

namespace fs = std::filesystem;

namespace {
std::string BuildDir()
{
    // The test program lives in tests/ of the build tree.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TToolResult installed = RunTool({"cmake", "--install", BuildDir(), "--prefix", prefix.Path()}, {}, 60000);
        ASSERT_EQ(installed.status, 0) << installed.output;
    }
    std::string Installed(const std::string& name) const { return prefix.File(name); }

    TTempDir prefix;
};
}  // namespace

TEST_F(InstallTest, FilesGoWhereTheDesktopLooks)
{
    for (const char* name : {"bin/minateru", "share/minateru/readme.txt", "share/icons/hicolor/16x16/apps/minateru.png",
                             "share/icons/hicolor/32x32/apps/minateru.png", "share/applications/minateru.desktop",
                             "share/metainfo/minateru.metainfo.xml", "etc/xdg/autostart/minateru-restore.desktop"})
        EXPECT_TRUE(fs::is_regular_file(Installed(name))) << name;
    EXPECT_EQ(access(Installed("bin/minateru").c_str(), X_OK), 0);
    EXPECT_EQ(ReadFileBytes(Installed("share/minateru/readme.txt")),
              ReadFileBytes(TestDataDir() + "/../../data/readme.txt"));

    for (const char* entry : {"share/applications/minateru.desktop", "etc/xdg/autostart/minateru-restore.desktop"}) {
        const TToolResult desktop = RunTool({"desktop-file-validate", Installed(entry)});
        EXPECT_EQ(desktop.status, 0) << entry << ": " << desktop.output;
        EXPECT_EQ(desktop.output, "") << entry << ": hints or warnings";
    }
    // At login the entry shows the recorded wallpaper without opening the window.
    EXPECT_NE(ReadFileBytes(Installed("etc/xdg/autostart/minateru-restore.desktop")).find("\nExec=minateru --restore\n"),
              std::string::npos);
    const TToolResult metainfo =
        RunTool({"appstreamcli", "validate", "--no-net", Installed("share/metainfo/minateru.metainfo.xml")});
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

TEST_F(InstallTest, RunsFromAFolderItCannotWrite)
{
    TXvfbServer xvfb;
    if (!xvfb.Start(1024, 768, 24))
        GTEST_SKIP() << "Xvfb could not start";
    auto X = [&](const std::vector<std::string>& args) { return RunTool(args, {{"DISPLAY", xvfb.Display()}}); };
    TTempDir home, pictures;
    // The help command's xdg-open, recording what it was asked to open.
    const std::string tools = home.MakeDir("tools");
    const std::string opened = home.File("opened");
    home.Write("tools/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + "'\n");
    chmod((tools + "/xdg-open").c_str(), 0755);
    const std::string bin = Installed("bin");
    ASSERT_EQ(chmod(bin.c_str(), 0555), 0);

    std::map<std::string, std::string> env =
        ProgramEnvironment(xvfb.Display(), home.File("config"), home.File("data"));
    env["HOME"] = home.Path();
    env["PATH"] = tools + ":" + std::getenv("PATH");
    const int pid = StartProcess({bin + "/minateru"}, env, pictures.Path());
    ASSERT_GT(pid, 0);
    const std::string window = FindProgramWindow(xvfb.Display());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(X({"xdotool", "windowfocus", "--sync", window}).status, 0);
    for (const char* key : {"alt+h", "alt+c"}) {
        EXPECT_EQ(X({"xdotool", "key", "--window", window, "--delay", "50", key}).status, 0) << key;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    chmod(bin.c_str(), 0755);

    EXPECT_TRUE(fs::is_regular_file(home.File("config/minateru/minateru.ini")));
    EXPECT_FALSE(fs::exists(bin + "/minateru.ini"));
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(ReadFileBytes(opened), Installed("share/minateru/readme.txt"), error))
        << ReadFileBytes(opened);
}

}  // namespace minateru
