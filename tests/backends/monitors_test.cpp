// SPDX-License-Identifier: GPL-2.0-or-later
// The sessions' accounts of their monitors: GNOME's display configuration and sway's
// outputs as their tools print them, the GVariant text they come in, and RandR's
// monitors on a real X server.
#include "backends/gvariant_text.h"
#include "backends/monitors.h"
#include "backends/x11_monitors.h"
#include "support/env_var.h"
#include "support/process_runner.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <optional>

namespace minateru {

namespace {

// Flattens a layout into one string, in list order, so a single comparison checks names, order,
// size, place, scale and the primary mark. Scale is printed as a whole percentage, so 2.0 reads
// 200. An empty layout gives an empty string, which is what the refused replies below expect.
std::string Describe(const std::vector<TMonitor>& layout)
{
    std::string text;
    for (const TMonitor& m : layout)
        text += m.Name + " " + std::to_string(m.Area.Width) + "x" + std::to_string(m.Area.Height) + "+" +
                std::to_string(m.Area.X) + "+" + std::to_string(m.Area.Y) + " scale " +
                std::to_string(static_cast<int>(m.Scale * 100)) + (m.Primary ? " primary" : "") + "; ";
    return text;
}

// A monitor as GNOME lists it, with one mode besides the current one.
std::string MutterMonitor(const std::string& connector, int w, int h)
{
    // The small 640x480 mode comes first and the wanted one second, marked is-current. A reader
    // that took the first mode in the list would report 640x480 and fail each case that expects a
    // layout.
    return "(('" + connector + "', 'unknown', 'unknown', 'unknown'), [('640x480@60.000', 640, 480, 60.0, 1.0, [1.0], "
           "{}), ('" + std::to_string(w) + "x" + std::to_string(h) + "@20.000', " + std::to_string(w) + ", " +
           std::to_string(h) + ", 20.0, 1.0, [1.0, 2.0], {'is-current': <true>, 'is-preferred': <true>})], "
           "{'is-builtin': <false>, 'display-name': <'Unknown Display'>})";
}

TEST(Monitors, MutterStateGivesEachMonitorInDevicePixels)
{
    struct TCase {
        const char* label;
        std::string reply;
        const char* expected;
    };
    const std::string two = MutterMonitor("DP-1", 1920, 1080) + ", " + MutterMonitor("HDMI-1", 2560, 1440);
    // Sizes come from the current mode, places from the logical monitor entry. Under layout-mode 2
    // the place is used as it stands. Under layout-mode 1 it is multiplied by the scale: 960 at
    // scale 2.0 becomes 1920, while the mode's 2560x1440 stays unscaled. Transform 1 swaps the
    // sides, so 1920x1080 becomes 1080x1920. An error text or a reply that ends early gives no
    // monitors at all, not the part that was readable.
    const TCase cases[] = {
        {"X11: placed in device pixels",
         "(uint32 7, [" + two + "], [(0, 0, 1.0, uint32 0, true, [('DP-1', 'unknown', 'unknown', 'unknown')], @a{sv} {}), "
         "(1920, 0, 1.0, uint32 0, false, [('HDMI-1', 'unknown', 'unknown', 'unknown')], @a{sv} {})], "
         "{'layout-mode': <uint32 2>, 'supports-changing-layout-mode': <false>})",
         "DP-1 1920x1080+0+0 scale 100 primary; HDMI-1 2560x1440+1920+0 scale 100; "},
        {"Wayland at scale 2: logical places times the scale",
         "(uint32 3, [" + two + "], [(0, 0, 2.0, uint32 0, true, [('DP-1', 'unknown', 'unknown', 'unknown')], @a{sv} {}), "
         "(960, 0, 2.0, uint32 0, false, [('HDMI-1', 'unknown', 'unknown', 'unknown')], @a{sv} {})], "
         "{'layout-mode': <uint32 1>})",
         "DP-1 1920x1080+0+0 scale 200 primary; HDMI-1 2560x1440+1920+0 scale 200; "},
        {"a monitor turned a quarter",
         "(uint32 3, [" + MutterMonitor("DP-1", 1920, 1080) + "], [(0, 0, 1.0, uint32 1, true, "
         "[('DP-1', 'unknown', 'unknown', 'unknown')], @a{sv} {})], {'layout-mode': <uint32 1>})",
         "DP-1 1080x1920+0+0 scale 100 primary; "},
        {"not a reply", "Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown", ""},
        {"cut short", "(uint32 3, [" + MutterMonitor("DP-1", 1920, 1080), ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Describe(MonitorsOfMutterState(c.reply)), c.expected) << c.label;
}

TEST(Monitors, SwayOutputsGiveTheActiveOnesInDevicePixels)
{
    // HEADLESS-2 is both scaled and turned: its place 1920 times 2 gives 3840, and its 720x1280
    // rectangle times 2 gives 1440x2560, the mode's size with the sides swapped. HEADLESS-3 has a
    // mode but is inactive, so it is left out. HEADLESS-4 has no current mode, yet is still
    // listed, with the 800x600 of its rectangle.
    const std::string json = R"([
        {"name": "HEADLESS-1", "active": true, "primary": false, "scale": 1.0, "transform": "normal",
         "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
         "current_mode": {"width": 1920, "height": 1080, "refresh": 60000}},
        {"name": "HEADLESS-2", "active": true, "scale": 2.0, "transform": "90",
         "rect": {"x": 1920, "y": 0, "width": 720, "height": 1280},
         "current_mode": {"width": 2560, "height": 1440, "refresh": 60000}},
        {"name": "HEADLESS-3", "active": false, "scale": 1.0,
         "rect": {"x": 0, "y": 0, "width": 0, "height": 0}, "current_mode": {"width": 640, "height": 480}},
        {"name": "HEADLESS-4", "active": true, "scale": 1.0, "rect": {"x": 0, "y": 1080, "width": 800, "height": 600}}
    ])";
    EXPECT_EQ(Describe(MonitorsOfSwayOutputs(json)),
              "HEADLESS-1 1920x1080+0+0 scale 100; HEADLESS-2 1440x2560+3840+0 scale 200; "
              "HEADLESS-4 800x600+0+1080 scale 100; ");
    EXPECT_TRUE(MonitorsOfSwayOutputs("not json").empty());
    // Valid JSON, but a lone object where the list of outputs is expected.
    EXPECT_TRUE(MonitorsOfSwayOutputs(R"({"name": "HEADLESS-1"})").empty());
}

TEST(GVariantText, ReadsWhatGdbusPrints)
{
    // The C++ escape leaves a\'b in the text, a quote escaped inside single quotes. The rest
    // covers type prefixes, variants in angle brackets, an exponent (2.5e1 is 25), a typed empty
    // array and a tuple of one with its trailing comma.
    const std::optional<TGVariant> value =
        ParseGVariantText("(uint32 7, ['a\\'b', \"c\"], {'k': <int32 -3>, 'd': <2.5e1>}, @as [], (true,), false)");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->Size(), 6u);
    EXPECT_EQ((*value)[0].Number, 7);
    EXPECT_EQ((*value)[1][0].Text, "a'b");
    EXPECT_EQ((*value)[1][1].Text, "c");
    // Asserted, because the next line dereferences what Find returns, and Find gives a null
    // pointer for a key that is absent.
    ASSERT_TRUE((*value)[2].Find("k"));
    EXPECT_EQ((*value)[2].Find("k")->Number, -3);
    EXPECT_EQ((*value)[2].Find("d")->Number, 25);
    EXPECT_EQ((*value)[2].Find("missing"), nullptr);
    EXPECT_EQ((*value)[3].Size(), 0u);
    EXPECT_EQ((*value)[4][0].Number, 1);
    // A boolean also fills Number, with 1 or 0, so Kind is what tells false from the number zero.
    EXPECT_EQ((*value)[5].Kind, TGVariant::TKind::Boolean);
    EXPECT_EQ((*value)[5].Number, 0);
    // Past the end, an empty value rather than a fault.
    EXPECT_EQ((*value)[9][3].Size(), 0u);
    // Each breaks one rule: no value, an unclosed bracket or quote, a missing comma or colon, text
    // left after a whole value, or a type name with nothing behind it.
    for (const char* bad : {"", "(1, 2", "'open", "[1 2]", "{'k' 1}", "(1) 2", "<1", "uint32"})
        EXPECT_FALSE(ParseGVariantText(bad)) << bad;
    // The brackets balance, so only the nesting depth of 100 can be the reason for refusal.
    EXPECT_FALSE(ParseGVariantText(std::string(100, '[') + std::string(100, ']'))) << "too deep";
}

TEST(Monitors, RandrMonitorsByTheirNames)
{
    TXvfbServer server;
    if (!server.Start(1600, 1200, 24))
        GTEST_SKIP() << "Xvfb did not start";
    // X11Monitors takes no display argument, so the variable is what points it at this server.
    const TEnvVar display("DISPLAY", server.Display());
    EXPECT_EQ(Describe(X11Monitors()), "screen 1600x1200+0+0 scale 100; ") << "Xvfb's one output";
    // Each entry holds a name, a geometry of pixels/millimetres with an offset, and an output. The
    // two widths, 1000 and 600, fill the 1600 pixel screen. The first monitor claims the only
    // output, so the automatic one named after it disappears from the list; the second has no
    // output and must be listed all the same.
    for (const char* monitor : {"left 1000/260x1200/300+0+0 screen", "right 600/150x800/200+1000+0 none"}) {
        const std::string spec = monitor;
        // The first and last blanks cut the entry into the three arguments that xrandr expects
        // after its option.
        const std::size_t blank = spec.find(' '), second = spec.rfind(' ');
        ASSERT_EQ(RunTool({"xrandr", "--setmonitor", spec.substr(0, blank), spec.substr(blank + 1, second - blank - 1),
                           spec.substr(second + 1)})
                      .status,
                  0);
    }
    const std::string layout = Describe(X11Monitors());
    EXPECT_EQ(layout, "left 1000x1200+0+0 scale 100; right 600x800+1000+0 scale 100; ");
    // With only a display set and no desktop named, the session's monitors must be those RandR
    // reports.
    TDesktopSession session;
    session.Display = server.Display();
    EXPECT_EQ(Describe(SessionMonitors(session)), layout);
}

}  // namespace

}  // namespace minateru
