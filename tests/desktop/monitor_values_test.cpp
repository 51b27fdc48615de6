// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own values of the monitors: read back as written, whatever the
// names and paths hold, and an entry that cannot be read back whole left out.
#include "desktop/monitor_values.h"
#include "desktop_fixture.h"

namespace minateru {

namespace {

using MonitorValues = DesktopTest;

// Checks that the monitor values survive a trip through their settings file, and that damaged
// entries are dropped without taking sound ones with them. The two Describe functions flatten a
// picture and a whole set of values into one line of text, so a comparison covers all fields at
// once and a failure prints both sides. The last test needs no file: it checks how a recorded
// picture picks the composition for a monitor's size.
std::string Describe(const TRecordedPicture& p)
{
    std::string text = p.Source + " style " + std::to_string(p.Style) + ":";
    for (const TComposedPicture& c : p.Composed)
        text += " " + std::to_string(c.Width) + "x" + std::to_string(c.Height) + "=" + c.File;
    return text;
}

// The destination stands in brackets so that an empty one is visible. Values without content give
// "[]  style 1:", with two spaces because the source between them is empty.
std::string Describe(const TMonitorValues& v)
{
    std::string text = "[" + v.Destination + "] " + Describe(v.Wallpaper);
    for (const auto& [name, picture] : v.Monitors)
        text += " | " + name + ": " + Describe(picture);
    return text;
}

TEST_F(MonitorValues, ReadBackAsWritten)
{
    // With no file written yet, reading gives default values and does not fail.
    EXPECT_EQ(Describe(ReadMonitorValues()), Describe(TMonitorValues{})) << "none yet";
    TMonitorValues values;
    values.Destination = "/home/u/.local/share/minateru/ミナテル.bmp";
    // The names and paths are chosen to hold what the file format itself uses: equals signs,
    // spaces and square brackets.
    values.Wallpaper = {"/home/u/Pictures/a b=c.jpg", dsFitCenterHQ,
                        {{1920, 1080, values.Destination}, {2560, 1440, "/d/minateru-monitor-1.bmp"}}};
    values.Monitors["HDMI-1"] = {"/p/[x].bmp", dsTile, {{0, 0, "/d/minateru-monitor-2.bmp"}}};
    values.Monitors["a=b ]["] = {"", dsFitCenter, {{1080, 1920, "/d/minateru-monitor-3.bmp"}}};
    ASSERT_TRUE(WriteMonitorValues(values));
    EXPECT_EQ(Describe(ReadMonitorValues()), Describe(values));
    // Five mentions but four files: the destination is also the 1920x1080 composition and counts
    // once.
    EXPECT_EQ(values.Files().size(), 4u);

    // A name or a path with a line end cannot be read back: its entry is left out.
    values.Monitors["two\nlines"] = {"/p/a.bmp", dsTile, {{0, 0, "/d/x.bmp"}}};
    values.Monitors["DP-2"] = {"/p/a\nb.bmp", dsTile, {{0, 0, "/d/x.bmp"}}};
    // The write still succeeds; the entries that cannot be stored are left out and do not make it
    // fail.
    ASSERT_TRUE(WriteMonitorValues(values));
    // Removed from the expected values, so the comparison also shows that the entries beside them
    // were not harmed.
    values.Monitors.erase("two\nlines");
    values.Monitors.erase("DP-2");
    EXPECT_EQ(Describe(ReadMonitorValues()), Describe(values));
}

TEST_F(MonitorValues, WhatDoesNotReadWholeIsLeftOut)
{
    dir.MakeDir("config/minateru");
    const struct {
        const char* label;
        const char* text;
        const char* expected;
    } cases[] = {
        {"no destination", "[Wallpaper]\nSource=/a.jpg\nStyle=4\nComposed1=10x10 /f.bmp\n", "[]  style 1:"},
        {"a style out of range", "[Wallpaper]\nDestination=/w.bmp\nStyle=7\nComposed1=10x10 /f.bmp\n",
         "[]  style 1:"},
        {"no composition", "[Wallpaper]\nDestination=/w.bmp\nStyle=4\n", "[]  style 1:"},
        {"a damaged size, and a monitor without a name",
         "[Wallpaper]\nDestination=/w.bmp\nStyle=0\nComposed1=10y10 /f.bmp\nComposed2=5x6 /g h.bmp\n"
         "[Monitor1]\nStyle=2\nComposed1=0x0 /t.bmp\n",
         "[/w.bmp]  style 0: 5x6=/g h.bmp"},
    };
    for (const auto& c : cases) {
        dir.Write("config/minateru/monitors.ini", c.text);
        EXPECT_EQ(Describe(ReadMonitorValues()), c.expected) << c.label;
    }
}

TEST(RecordedPicture, EachMonitorSizeHasItsOwnCompositionOnlyForTheFitStyles)
{
    // The entry sized 0x0 is the one composition shared by monitors of any size; the other belongs
    // to 1920x1080 alone.
    const std::vector<TComposedPicture> composed = {{0, 0, "/own-size.bmp"}, {1920, 1080, "/fit.bmp"}};
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        const TRecordedPicture picture{"/a.jpg", style, composed};
        const TComposedPicture* shown = picture.For(1920, 1080);
        ASSERT_TRUE(shown) << style;
        EXPECT_EQ(shown->File, FitsEachMonitor(style) ? "/fit.bmp" : "/own-size.bmp") << style;
        // No entry has this size, so the fit styles find nothing, while the others still get the
        // shared one.
        EXPECT_EQ(picture.For(1280, 1024) == nullptr, FitsEachMonitor(style)) << style;
    }
}

}  // namespace

}  // namespace minateru
