// SPDX-License-Identifier: GPL-2.0-or-later
// The XFCE back end against the real xfconf-query and xfconfd, on a private session
// bus whose settings live in a temporary configuration folder.
#include "platform/process/process.h"
#include "backends/backends.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

namespace minateru {

namespace {

constexpr int kToolMs = 5000;
const char* const kHdmi = "/backdrop/screen0/monitorHDMI-1/workspace0";
const char* const kPanel = "/backdrop/screen0/monitoreDP-1/workspace0";
const char* const kPanelSecond = "/backdrop/screen0/monitoreDP-1/workspace1";

// A process that is gone or only waits to be reaped has stopped.
bool Stopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

void StopProcess(pid_t pid)
{
    if (pid <= 0 || kill(pid, SIGTERM) != 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Stopped(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Stopped(pid))
        kill(pid, SIGKILL);
}

class WallpaperXfce : public ::testing::Test {
protected:
    TTempDir dir;
    // xfconfd is started by the bus and takes its folders from the bus's environment,
    // so they are set before the bus starts; nothing reaches the real home folder.
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path() + "/config"};
    TEnvVar data{"XDG_DATA_HOME", dir.Path() + "/da'ta \"ミナテル\""};
    TEnvVar bus{"DBUS_SESSION_BUS_ADDRESS"};
    pid_t busPid = -1;

    void SetUp() override
    {
        if (RunProcess({"xfconf-query", "--version"}, kToolMs) != 0)
            GTEST_SKIP() << "xfconf-query is missing";
        std::string started;
        // The bus picks its own socket name and says it, so parallel tests never meet.
        if (RunProcess({"dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1"},
                       kToolMs, &started) != 0)
            GTEST_SKIP() << "dbus-daemon is missing or cannot start a session bus";
        std::istringstream lines(started);
        std::string address, pid;
        std::getline(lines, address);
        std::getline(lines, pid);
        ASSERT_FALSE(address.empty());
        busPid = std::atoi(pid.c_str());
        ASSERT_GT(busPid, 0);
        bus.Set(address);
    }

    void TearDown() override
    {
        if (busPid <= 0)
            return;
        // xfconfd writes its files into the temporary folder as it ends: it stops
        // before the folder goes, then the bus.
        StopSettingsDaemon();
        StopProcess(busPid);
    }

    static void StopSettingsDaemon()
    {
        std::string reply;
        if (RunProcess({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.xfce.Xfconf"},
                       kToolMs, &reply) == 0) {
            const std::size_t at = reply.find("uint32 ");
            if (at != std::string::npos)
                StopProcess(std::atoi(reply.c_str() + at + 7));
        }
    }

    static void Seed(const std::string& property, const char* type, const std::string& value)
    {
        ASSERT_EQ(RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", property, "--create", "-t", type, "-s", value},
                             kToolMs),
                  0)
            << property;
    }
    static std::string Get(const std::string& property)
    {
        std::string out;
        EXPECT_EQ(RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", property}, kToolMs, &out), 0) << property;
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    static std::vector<std::string> Properties()
    {
        std::string out;
        EXPECT_EQ(RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-l"}, kToolMs, &out), 0);
        std::vector<std::string> names;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            names.push_back(line);
        return names;
    }
    // The one copy the back end keeps in the data folder.
    std::string OnlyCopy() const
    {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(std::getenv("XDG_DATA_HOME")) +
                                                                     "/minateru/desktop"))
            if (!entry.path().filename().string().starts_with("."))  // the record of the copies
                copies.push_back(entry.path().string());
        EXPECT_EQ(copies.size(), 1u) << "earlier copies are removed";
        return copies.empty() ? std::string() : copies[0];
    }
};

TEST_F(WallpaperXfce, EveryMonitorAndWorkspaceShowsTheCopyInItsStyle)
{
    // As xfdesktop leaves them: connector names, a zoomed picture of its own.
    for (const char* base : {kHdmi, kPanel, kPanelSecond}) {
        Seed(std::string(base) + "/last-image", "string", "/usr/share/backgrounds/xfce/xfce-shapes.svg");
        Seed(std::string(base) + "/image-style", "int", "5");
    }
    Seed("/backdrop/single-workspace-mode", "bool", "true");
    const std::string file = dir.Write("ミナテル.bmp", "");

    struct Case {
        TWallpaperMode mode;
        const char* style;
    };
    const Case cases[] = {
        {TWallpaperMode::Center, "1"},
        {TWallpaperMode::Tile, "2"},
        {TWallpaperMode::Stretch, "3"},
    };
    TXfceBackend xfce;
    std::string previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        dir.Write("ミナテル.bmp", std::string("picture in style ") + c.style);
        ASSERT_TRUE(xfce.Apply(file, c.mode));
        const std::string copy = OnlyCopy();
        EXPECT_EQ(ReadFileBytes(copy), std::string("picture in style ") + c.style);
        EXPECT_NE(copy, previous) << "the same path would show the cached picture";
        for (const char* base : {kHdmi, kPanel, kPanelSecond}) {
            EXPECT_EQ(Get(std::string(base) + "/last-image"), copy) << base;
            EXPECT_EQ(Get(std::string(base) + "/image-style"), c.style) << base;
        }
        previous = copy;
    }
    // No monitor is made up beside the real ones, and other settings stay.
    EXPECT_EQ(Properties().size(), 7u);
    EXPECT_EQ(Get("/backdrop/single-workspace-mode"), "true");
}

// Each connector's backdrops show its own monitor's picture in its own style; the
// others, and backdrops of no connector, the request's picture.
TEST_F(WallpaperXfce, EachConnectorShowsItsOwnMonitorsPicture)
{
    for (const char* base : {kHdmi, kPanel, kPanelSecond, "/backdrop/screen0/monitor0/workspace0"})
        Seed(std::string(base) + "/last-image", "string", "/usr/share/backgrounds/xfce/xfce-shapes.svg");
    TShowRequest request = TShowRequest::Of(dir.Write("all.bmp", "all"), TWallpaperMode::Center);
    request.Monitors["eDP-1"] = {dir.Write("panel.bmp", "panel"), TWallpaperMode::Tile, false};
    TXfceBackend xfce;
    ASSERT_TRUE(xfce.Show(request));
    for (const auto& [base, content, style] :
         {std::tuple{kHdmi, "all", "1"}, std::tuple{"/backdrop/screen0/monitor0/workspace0", "all", "1"},
          std::tuple{kPanel, "panel", "2"}, std::tuple{kPanelSecond, "panel", "2"}}) {
        EXPECT_EQ(ReadFileBytes(Get(std::string(base) + "/last-image")), content) << base;
        EXPECT_EQ(Get(std::string(base) + "/image-style"), style) << base;
    }
    // Both copies stay together; the next request's replace them.
    EXPECT_NE(Get(std::string(kHdmi) + "/last-image"), Get(std::string(kPanel) + "/last-image"));
    ASSERT_TRUE(xfce.Apply(dir.File("all.bmp"), TWallpaperMode::Stretch));
    EXPECT_EQ(Get(std::string(kPanel) + "/last-image"), OnlyCopy());
}

TEST_F(WallpaperXfce, AFreshChannelGetsTheFirstMonitor)
{
    TXfceBackend xfce;
    ASSERT_TRUE(xfce.Apply(dir.Write("a.bmp", "x"), TWallpaperMode::Tile));
    EXPECT_EQ(Get("/backdrop/screen0/monitor0/workspace0/last-image"), OnlyCopy());
    EXPECT_EQ(Get("/backdrop/screen0/monitor0/workspace0/image-style"), "2");
    // xfdesktop ignores a style stored as anything but an integer.
    StopSettingsDaemon();
    const std::string saved = ReadFileBytes(dir.File("config/xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml"));
    EXPECT_NE(saved.find(R"(<property name="image-style" type="int" value="2"/>)"), std::string::npos) << saved;
}

// A monitor or workspace added since shows XFCE's default: a restore sets it, unless
// no backdrop shows the program's picture any more (the user chose another).
TEST_F(WallpaperXfce, ARestoreIsNeededWhileABackdropShowsTheCopy)
{
    const TXfceBackend xfce;
    EXPECT_TRUE(xfce.KeepsSetting()) << "nothing set yet";
    for (const char* base : {kHdmi, kPanel})
        Seed(std::string(base) + "/last-image", "string", "/usr/share/backgrounds/xfce/xfce-shapes.svg");
    EXPECT_TRUE(xfce.KeepsSetting()) << "XFCE's own picture";
    TXfceBackend applying;
    ASSERT_TRUE(applying.Apply(dir.Write("a.bmp", "x"), TWallpaperMode::Tile));
    EXPECT_FALSE(xfce.KeepsSetting()) << "the copy, in a data folder with blanks and quotes";
    Seed(std::string(kHdmi) + "/last-image", "string", "/home/user/mine.png");
    EXPECT_FALSE(xfce.KeepsSetting()) << "another backdrop still shows the copy";
    for (const std::string& property : Properties())
        if (property.ends_with("/last-image"))
            Seed(property, "string", "/home/user/mine.png");
    EXPECT_TRUE(xfce.KeepsSetting()) << "the user's own picture everywhere";
}

TEST_F(WallpaperXfce, MissingFileChangesNothing)
{
    Seed(std::string(kHdmi) + "/last-image", "string", "/keep/this.png");
    TXfceBackend xfce;
    EXPECT_FALSE(xfce.Apply(dir.File("missing.bmp"), TWallpaperMode::Center));
    EXPECT_EQ(Get(std::string(kHdmi) + "/last-image"), "/keep/this.png");
}

// xfconf keeps text, which takes UTF-8 only: xfconf-query refuses any other path.
TEST_F(WallpaperXfce, APathThatIsNotUtf8GetsACopyAtAUtf8One)
{
    const std::string runtime = dir.MakeDir("run");
    TEnvVar runtimeDir("XDG_RUNTIME_DIR", runtime);
    TEnvVar dataHome("XDG_DATA_HOME", dir.MakeDir("j\xfcrgen"));
    dir.MakeDir("w\xe4nde");
    TXfceBackend xfce;
    ASSERT_TRUE(xfce.Apply(dir.Write("w\xe4nde/w.bmp", "picture"), TWallpaperMode::Tile));
    const std::string shown = Get("/backdrop/screen0/monitor0/workspace0/last-image");
    EXPECT_TRUE(shown.starts_with(runtime + "/minateru/")) << shown;
    EXPECT_EQ(ReadFileBytes(shown), "picture");
}

}  // namespace

}  // namespace minateru
