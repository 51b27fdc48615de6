// SPDX-License-Identifier: GPL-2.0-or-later
// The apply on monitors of different sizes, against a real X server's RandR
// monitors: each monitor's composition at its own size, the program's own values of
// it, a picture for one monitor alone, an apply that gives those up, --restore on a
// layout changed since, and the program's monitor pictures that are no longer shown
// removed.
#include "app/wallpaper_apply.h"
#include "backends/fresh_copy.h"
#include "desktop/monitor_values.h"
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/user_folders.h"
#include "support/bmp_files.h"
#include "support/env_var.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace minateru {

namespace {

// Checks applies by comparing files: Apply and ApplyTo run the code under test, ReadMonitorValues
// gives what was recorded, and Composed makes the expected bytes. SetUp lays two monitors side by
// side on an X server of its own, A at 64 × 48 as the primary and B at 32 × 48, and points the
// config and data folders into a temporary directory. Tests then change the picture, the style or
// the layout and read the values again. The order matters: a picture for one monitor needs an
// earlier apply for all.
class MonitorApply : public ::testing::Test {
protected:
    TXvfbServer server;
    // Must stay above config and data: members are initialised in declaration order, and both
    // initialisers call dir.Path().
    TTempDir dir;
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path() + "/config"};
    TEnvVar data{"XDG_DATA_HOME", dir.Path() + "/data"};
    TEnvVar current{"XDG_CURRENT_DESKTOP", std::nullopt};
    TEnvVar session{"DESKTOP_SESSION", std::nullopt};
    TEnvVar wayland{"WAYLAND_DISPLAY", std::nullopt};
    // Optional because the display's name is known only once the server has started in SetUp.
    std::optional<TEnvVar> display;
    std::string destination;

    void SetUp() override
    {
        // 96 is the width of both monitors together, 64 + 32. A skip here leaves the test body
        // out, but TearDown still runs.
        if (!server.Start(96, 48, 24))
            GTEST_SKIP() << "Xvfb did not start";
        display.emplace("DISPLAY", server.Display());
        // The primary monitor's size, as the window's screen gives it.
        SetScreenSizeOverride(64, 48);
        Layout({"A 64/16x48/12+0+0 screen", "B 32/8x48/12+64+0 none"});
        destination = dir.File("wall.bmp");
    }
    // Sets the override back to 0 × 0, so that 64 × 48 does not stay in force for tests after this
    // one.
    void TearDown() override { SetScreenSizeOverride(0, 0); }

    // Replaces monitors A and B with the given ones, each spec being name, geometry and output
    // separated by blanks. A failing ASSERT leaves only this function; called from a test body, it
    // does not stop the test.
    void Layout(const std::vector<std::string>& monitors)
    {
        // The status is ignored, since on the first call there is no A or B to delete.
        for (const char* name : {"A", "B"})
            RunTool({"xrandr", "--display", server.Display(), "--delmonitor", name});
        for (const std::string& spec : monitors) {
            // The first and the last blank split the spec. In "B 32/8x48/12+64+0 none" they are at
            // 1 and 17, so the geometry is the 15 characters between: 32 pixels over 8 mm by 48
            // over 12 mm, at x 64.
            const std::size_t blank = spec.find(' '), second = spec.rfind(' ');
            ASSERT_EQ(RunTool({"xrandr", "--display", server.Display(), "--setmonitor", spec.substr(0, blank),
                               spec.substr(blank + 1, second - blank - 1), spec.substr(second + 1)})
                          .status,
                      0);
        }
    }
    // Takes the path along with the loaded picture; the tests find that path recorded as the
    // wallpaper's Source.
    static TDesktopReport Apply(const std::string& file, TDisplayStyle style, const std::string& to)
    {
        TPicture picture;
        picture.LoadFromFile(file);
        return ApplyWallpaperFile(file, picture.Graphic(), style, to, {}, {});
    }
    // Names a monitor instead of a destination. It throws EInvalidOperation for a name not in the
    // layout, and when no wallpaper for the others has been applied yet.
    static TDesktopReport ApplyTo(const std::string& monitor, const std::string& file, TDisplayStyle style)
    {
        TPicture picture;
        picture.LoadFromFile(file);
        return ApplyMonitorWallpaperFile(file, picture.Graphic(), style, monitor, {}, {});
    }
    // The program's own composition of file in style for a w × h screen.
    std::string Composed(const std::string& file, TDisplayStyle style, int w, int h)
    {
        TPicture picture;
        picture.LoadFromFile(file);
        // Each call overwrites the same file. Returning the bytes rather than the path keeps
        // earlier results valid.
        const std::string out = dir.File("expected.bmp");
        ComposeWallpaper(picture.Graphic(), style, w, h, out, {}, {});
        return ReadFileBytes(out);
    }
    // Call it only after an apply has made the desktop folder: the directory iterator throws when
    // the folder is missing. Its order is unspecified, so comparing with a list of more than one
    // name would need sorting first.
    static std::vector<std::string> MonitorPictures()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ProgramDataFolder() + "/desktop"))
            if (IsMonitorPicturePath(entry.path().string()))
                names.push_back(entry.path().string());
        return names;
    }
};

TEST_F(MonitorApply, EachMonitorGetsItsOwnSizeAndOneMonitorItsOwnPicture)
{
    // One colour for all 8 × 4 = 32 pixels; the wide and the tall picture differ in shape and
    // colour, so their compositions can be told apart.
    const std::string wide = dir.Write("wide.bmp", MakeBmp(8, 4, 24, std::vector<uint32_t>(32, 0xC08040)));
    const std::string tall = dir.Write("tall.bmp", MakeBmp(2, 6, 24, std::vector<uint32_t>(12, 0x2060A0)));
    ASSERT_TRUE(Apply(wide, dsFitCenterHQ, destination).Show.Shown);
    // The destination is the primary monitor's composition, byte for byte; B has its own.
    EXPECT_EQ(ReadFileBytes(destination), Composed(wide, dsFitCenterHQ, 64, 48));
    TMonitorValues values = ReadMonitorValues();
    EXPECT_EQ(values.Destination, destination);
    EXPECT_EQ(values.Wallpaper.Source, wide);
    EXPECT_EQ(values.Wallpaper.Style, dsFitCenterHQ);
    // Looked up by size, not by monitor name; the result is null when nothing is recorded for that
    // size.
    const TComposedPicture* b = values.Wallpaper.For(32, 48);
    ASSERT_TRUE(b);
    EXPECT_EQ(ReadFileBytes(b->File), Composed(wide, dsFitCenterHQ, 32, 48));
    // One picture for two monitors, as A shows the destination file itself.
    EXPECT_EQ(MonitorPictures(), std::vector<std::string>{b->File});
    // Copied out, because values is assigned anew before the path is checked again.
    const std::string first = b->File;

    // B alone shows another picture; A keeps the destination.
    EXPECT_THROW(ApplyTo("C", tall, dsTile), EInvalidOperation);
    // A second call with the same unknown name, to read the message: it must list the monitors
    // there are.
    try {
        ApplyTo("C", tall, dsTile);
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("A, B"), std::string::npos) << e.Message();
    }
    ASSERT_TRUE(ApplyTo("B", tall, dsCenter).Show.Shown);
    values = ReadMonitorValues();
    // Comes before the lookup below, where operator[] would insert an empty entry for a missing B.
    ASSERT_EQ(values.Monitors.count("B"), 1u);
    const TRecordedPicture own = values.Monitors["B"];
    EXPECT_EQ(own.Style, dsCenter);
    ASSERT_EQ(own.Composed.size(), 1u);
    EXPECT_EQ(ReadFileBytes(own.Composed[0].File), Composed(tall, dsCenter, 64, 48));
    EXPECT_EQ(values.Wallpaper.Source, wide) << "the wallpaper of the others stays";
    EXPECT_FALSE(std::filesystem::exists(first)) << "no monitor shows the wide picture at B's size any more";

    // An apply for every monitor gives up B's own picture and composes for it again.
    ASSERT_TRUE(Apply(tall, dsFitCenter, destination).Show.Shown);
    values = ReadMonitorValues();
    // The single apply for B must leave no trace once every monitor is applied to together.
    EXPECT_TRUE(values.Monitors.empty());
    ASSERT_TRUE(values.Wallpaper.For(32, 48));
    EXPECT_EQ(ReadFileBytes(values.Wallpaper.For(32, 48)->File), Composed(tall, dsFitCenter, 32, 48));
    EXPECT_EQ(MonitorPictures(), std::vector<std::string>{values.Wallpaper.For(32, 48)->File});
}

TEST_F(MonitorApply, RestoreComposesForTheLayoutOfNow)
{
    const std::string wide = dir.Write("wide.bmp", MakeBmp(8, 4, 24, std::vector<uint32_t>(32, 0xC08040)));
    ASSERT_TRUE(Apply(wide, dsFitCenter, destination).Show.Shown);
    // Kept from before the layout changes, to check below that the file for the old size is
    // deleted.
    const std::string before = ReadMonitorValues().Wallpaper.For(32, 48)->File;
    // Only B changes, from 32 × 48 to 20 × 40. A keeps its size, which is why the destination is
    // expected unchanged.
    Layout({"A 64/16x48/12+0+0 screen", "B 20/5x40/10+64+0 none"});
    TMonitorValues values = ReadMonitorValues();
    ASSERT_TRUE(ShowRecordedWallpapers(destination, values, CurrentLayout(), {}).Show.Shown);
    // Read again, so that the checks see what was stored and not the values handed to the call.
    values = ReadMonitorValues();
    ASSERT_TRUE(values.Wallpaper.For(20, 40));
    EXPECT_EQ(ReadFileBytes(values.Wallpaper.For(20, 40)->File), Composed(wide, dsFitCenter, 20, 40));
    EXPECT_FALSE(values.Wallpaper.For(32, 48)) << "a size no monitor has any more";
    EXPECT_FALSE(std::filesystem::exists(before));
    EXPECT_EQ(ReadFileBytes(destination), Composed(wide, dsFitCenter, 64, 48)) << "the destination stays";

    // Without its picture file, a monitor of a new size shows the destination.
    std::filesystem::remove(wide);
    Layout({"A 64/16x48/12+0+0 screen", "B 30/5x40/10+64+0 none"});
    values = ReadMonitorValues();
    EXPECT_TRUE(ShowRecordedWallpapers(destination, values, CurrentLayout(), {}).Show.Shown);
    EXPECT_FALSE(ReadMonitorValues().Wallpaper.For(30, 40));
}

TEST_F(MonitorApply, APictureForOneMonitorNeedsAWallpaperForTheOthers)
{
    const std::string wide = dir.Write("wide.bmp", MakeBmp(8, 4, 24, std::vector<uint32_t>(32, 0xC08040)));
    // B exists in the layout, so the name is not what fails: no Apply has run, and A would have
    // nothing to show.
    EXPECT_THROW(ApplyTo("B", wide, dsCenter), EInvalidOperation);
    // The refused apply must not leave a half-made record for B.
    EXPECT_TRUE(ReadMonitorValues().Monitors.empty());
}

}  // namespace

}  // namespace minateru
