// SPDX-License-Identifier: GPL-2.0-or-later
// The program on a real headless sway: folders and destinations named with every
// character that sway's command parser or its shell-like expansion of a picture's
// path would act on, with and without a place for the fresh copy, on --set and on
// --restore; and a user's own swaybg started by the configuration.
#include "backends/desktops/solid_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace minateru {

namespace {

namespace fs = std::filesystem;

const std::vector<TMonitorRect> kOutput = {{0, 0, 320, 240}};
// What sway shows after a login, before --restore.
constexpr uint32_t kPlain = 0x204060;

// "" when the whole screen keeps showing the colour for the time, else what changed.
std::string KeepsColour(TTestDesktop& s, uint32_t colour, int forMs)
{
    std::string last;
    TTestDesktop::WaitFor([&] { return !(last = ShowsColour(s, colour, 0)).empty(); }, forMs, 200);
    return last;
}

struct TRun {
    int Status = -1;
    std::string Errors;
};

TRun RunProgram(TTestDesktop& s, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {ProgramPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    TRun run;
    run.Status = s.Run(argv, 60000, nullptr, &run.Errors);
    return run;
}

void ShowPlain(TTestDesktop& s)
{
    std::ostringstream command;
    command << "output * bg #" << std::hex << kPlain << " solid_color";
    ASSERT_EQ(s.Run({"swaymsg", command.str()}, 10000), 0);
    ASSERT_EQ(ShowsColour(s, kPlain), "");
}

// Folder names, each with what sway would act on. A command that runs touches
// PWNED in the home folder.
struct TName {
    const char* Label;
    std::string Folder;
};

const TName kNames[] = {
    {"backtick", "x`cd;touch PWNED`y"},
    {"command", "x$(cd;touch PWNED)y"},
    {"variable", "x$HOME${HOME}y"},
    {"double quote", "x\"y\"z"},
    {"backslash", "x\\\\y\\"},
    {"star", "x*y"},
    {"question mark", "x?y"},
    {"bracket", "x[az]y"},
    {"single quote", "o'brien"},
    {"control characters", "x\x01y\tz\nw\x7f"},
    {"spaces", " x  y "},
    {"separators", "x;y,z#w{v}~u|t&s<r>q(p)=o"},
};

class SwayPaths : public ::testing::Test {
protected:
    TTestDesktop session{"sway"};

    void SetUp() override
    {
        for (const char* program : {"sway", "swaymsg", "swaybg", "grim"})
            if (!TTestDesktop::Installed(program))
                GTEST_SKIP() << program << " is not installed (scripts/packages.txt)";
        if (const std::string why = session.StartSway(kOutput); !why.empty())
            GTEST_SKIP() << why;
    }

    std::string Pwned() const { return session.Home() + "/PWNED"; }

    // A data folder and a destination folder of the name, with a picture of the
    // colour to apply.
    struct TCase {
        std::string Data;
        std::string Destination;
        std::string Picture;
    };
    TCase MakeCase(int index, const TName& name, uint32_t colour)
    {
        const std::string base = session.Root() + "/case" + std::to_string(index);
        TCase c{base + "/data/" + name.Folder, base + "/dl/" + name.Folder + "/w.bmp", base + "/p.bmp"};
        fs::create_directories(c.Data);
        fs::create_directories(fs::path(c.Destination).parent_path());
        std::ofstream(c.Picture, std::ios::binary) << SolidBmp(colour);
        session.SetEnv("XDG_DATA_HOME", c.Data);
        // Each name on its own.
        fs::remove(Pwned());
        return c;
    }
};

uint32_t CaseColour(int i) { return 0x30A000 + static_cast<uint32_t>(i) * 0x0D0011; }

TEST_F(SwayPaths, HostileFoldersShowThePictureAndRunNothing)
{
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        const TName& name = kNames[i];
        SCOPED_TRACE(name.Label);
        const TCase c = MakeCase(i, name, CaseColour(i));
        const TRun set = RunProgram(session, {"--set", c.Picture, "--style", "3", "--destination", c.Destination});
        EXPECT_EQ(set.Status, 0) << set.Errors;
        EXPECT_EQ(set.Errors, "");
        EXPECT_EQ(ShowsColour(session, CaseColour(i)), "") << "after --set";
        // A new login: the path comes back from the hive.
        ShowPlain(session);
        const TRun restore = RunProgram(session, {"--restore"});
        EXPECT_EQ(restore.Status, 0) << restore.Errors;
        EXPECT_EQ(restore.Errors, "");
        EXPECT_EQ(ShowsColour(session, CaseColour(i)), "") << "after --restore";
        EXPECT_FALSE(fs::exists(Pwned()));
    }
}

// With no place for a copy (full data and runtime folders), a destination sway would
// act on is not handed over: nothing shown, the reason said, nothing run, no other
// file opened in its place.
TEST_F(SwayPaths, WithoutACopyAHostileDestinationIsNeverHandedOver)
{
    const std::string runtimeBlocker = session.Root() + "/run/minateru";
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        const TName& name = kNames[i];
        SCOPED_TRACE(name.Label);
        const TCase c = MakeCase(i, name, CaseColour(i));
        fs::create_directories(c.Data + "/minateru");
        std::ofstream(c.Data + "/minateru/desktop") << "not a folder";
        std::ofstream(runtimeBlocker) << "not a folder";
        // Files a pattern in the path would open instead.
        for (const char* decoy : {"xay", "xzy", "xcy"}) {
            fs::create_directories(fs::path(c.Destination).parent_path().parent_path() / decoy);
            std::ofstream(fs::path(c.Destination).parent_path().parent_path() / decoy / "w.bmp", std::ios::binary)
                << SolidBmp(0xF0F0F0);
        }
        ShowPlain(session);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--set", c.Picture, "--style", "3", "--destination", c.Destination},
              std::vector<std::string>{"--restore"}}) {
            SCOPED_TRACE(args.front());
            const TRun run = RunProgram(session, args);
            EXPECT_EQ(run.Status, 3) << "written and recorded, not shown: " << run.Errors;
            EXPECT_NE(run.Errors.find("sway は画像を受け取りませんでした ("), std::string::npos) << run.Errors;
            EXPECT_NE(run.Errors.find("ファイル自身のパスにも sway がそのままでは受け取らない文字があります"),
                      std::string::npos)
                << run.Errors;
            EXPECT_EQ(KeepsColour(session, kPlain, 1000), "");
            EXPECT_FALSE(fs::exists(Pwned()));
        }
        fs::remove(runtimeBlocker);
    }
    // A destination sway takes literally is still shown from itself.
    const TCase plain = MakeCase(99, {"plain", "walls"}, 0xC08020);
    fs::create_directories(plain.Data + "/minateru");
    std::ofstream(plain.Data + "/minateru/desktop") << "not a folder";
    std::ofstream(runtimeBlocker) << "not a folder";
    const TRun set = RunProgram(session, {"--set", plain.Picture, "--style", "3", "--destination", plain.Destination});
    EXPECT_EQ(set.Errors, "");
    EXPECT_EQ(ShowsColour(session, 0xC08020), "");
}

// A user's own "exec swaybg" line: its swaybg is older than the one sway starts for
// the program, and sway draws the older on top.
TEST(SwayUsersSwaybg, ThePictureShowsOverIt)
{
    TTestDesktop session("sway");
    for (const char* program : {"sway", "swaymsg", "swaybg", "grim"})
        if (!TTestDesktop::Installed(program))
            GTEST_SKIP() << program << " is not installed (scripts/packages.txt)";
    const std::string own = session.Root() + "/own.bmp";
    std::ofstream(own, std::ios::binary) << SolidBmp(0xE01010);
    const std::string userLine = "swaybg -i " + own + " -m fill";
    if (const std::string why = session.StartSway(kOutput, "exec " + userLine + "\n"); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_EQ(ShowsColour(session, 0xE01010), "") << "the user's swaybg did not come up";

    const std::string picture = session.Root() + "/p.bmp";
    std::ofstream(picture, std::ios::binary) << SolidBmp(0x10C020);
    const TRun set =
        RunProgram(session, {"--set", picture, "--style", "3", "--destination", session.Root() + "/shown.bmp"});
    EXPECT_EQ(set.Status, 0) << set.Errors;
    EXPECT_EQ(set.Errors, "");
    EXPECT_EQ(ShowsColour(session, 0x10C020), "") << "after --set";

    // The next login runs the line again before --restore.
    ASSERT_EQ(session.Run({"swaymsg", "exec " + userLine}, 10000), 0);
    // sway's own swaybg is started again (for plain colours that differ, so that it is)
    // until the user's has its surface first and is drawn on top.
    int round = 0;
    ASSERT_TRUE(TTestDesktop::WaitFor(
        [&] {
            session.Run({"swaymsg", ++round % 2 ? "output * bg #204060 solid_color" : "output * bg #204061 solid_color"},
                        10000);
            return ShowsColour(session, 0xE01010, 1000).empty();
        },
        20000, 0))
        << "the user's swaybg did not come up again";
    const TRun restore = RunProgram(session, {"--restore"});
    EXPECT_EQ(restore.Status, 0) << restore.Errors;
    EXPECT_EQ(restore.Errors, "");
    EXPECT_EQ(ShowsColour(session, 0x10C020), "") << "after --restore";

    // One that will not end: the program says so instead of claiming the picture shown.
    const std::string stubborn = session.Root() + "/swaybg";
    fs::copy_file("/bin/sh", stubborn);
    const pid_t pid = session.Start({stubborn, "-c", "trap '' TERM; while :; do sleep 1; done"});
    ASSERT_TRUE(TTestDesktop::WaitFor([&] { return session.Running(pid); }, 5000));
    const TRun again =
        RunProgram(session, {"--set", picture, "--style", "3", "--destination", session.Root() + "/shown.bmp"});
    EXPECT_EQ(again.Status, 3) << "written and recorded, not shown: " << again.Errors;
    EXPECT_NE(again.Errors.find("sway は画像を受け取りませんでした (セッション自身の swaybg (プロセス " +
                                std::to_string(pid) + ") が sway の壁紙の上に描いていて、終了できませんでした)"),
              std::string::npos)
        << again.Errors;
    session.Stop(pid, 100);
}

}  // namespace

}  // namespace minateru
