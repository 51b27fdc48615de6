// SPDX-License-Identifier: GPL-2.0-or-later
// The back ends chosen for the running session, in the order they are tried.
#include "backends/backend.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <optional>

namespace minateru {

namespace {

// Checks which back ends are picked for hand-built sessions, and whether a session keeps its
// wallpaper by itself. The first test flattens the picked list into one string through Chain, so
// that a single comparison covers both the members and their order. The second asks
// SessionKeepsWallpaper about a smaller table.
std::string Chain(const TDesktopSession& session)
{
    std::string names;
    // The separator goes in only once a name is present: GNOME then X11 gives "GNOME > X11", and
    // an empty list gives "".
    for (const auto& backend : PickWallpaperBackends(session))
        names += (names.empty() ? "" : " > ") + backend->Name();
    return names;
}

TEST(WallpaperPick, BackEndsForTheSession)
{
    struct Case {
        TDesktopSession session;
        std::string chain;
    };
    // Fields left out at the end keep their defaults. The rows also fix precedence: "Budgie:GNOME"
    // picks Budgie, "xfce" in the second field counts when the first is empty, and X11 is added
    // only where a display is given.
    const Case cases[] = {
        {{"GNOME", "", ":0"}, "GNOME > X11"},
        {{"ubuntu:GNOME", "ubuntu", ":0"}, "GNOME > X11"},
        {{"Budgie:GNOME", "", ":0"}, "Budgie > X11"},
        {{"Budgie-Desktop", "", ":0"}, "Budgie > X11"},
        {{"X-Cinnamon", "", ":0"}, "Cinnamon > X11"},
        {{"X-Cinnamon-2D", "", ":0"}, "Cinnamon > X11"},
        {{"MATE", "", ""}, "MATE"},
        {{"KDE", "plasma", ""}, "KDE"},
        // A desktop whose program may not run is followed by what shows the file without it.
        {{"KDE", "plasma", ":0"}, "KDE > X11"},
        {{"XFCE", "", ":0"}, "XFCE > X11"},
        {{"LXQt", "", ":0"}, "LXQt > X11"},
        {{"LXDE", "", ":0"}, "LXDE > X11"},
        {{"Pantheon", "", ":0"}, "Pantheon > X11"},
        {{"Deepin", "", ":0"}, "Deepin > X11"},
        {{"", "xfce", ":0"}, "XFCE > X11"},
        {{"", "gnome-xorg", ""}, "GNOME"},
        {{"Unknown", "openbox", ":1"}, "X11"},
        {{"", "", ":1"}, "X11"},
        {{"", "", ""}, ""},
        // Wayland never falls through to the X11 root window, XWayland or not.
        {{"sway", "sway", ":0", "wayland-1"}, "sway > portal"},
        {{"Hyprland", "hyprland", ":0", "wayland-1"}, "portal"},
        {{"river", "", "", "wayland-1"}, "portal"},
        {{"GNOME", "gnome", ":0", "wayland-0", "wayland"}, "GNOME > portal"},
        {{"KDE", "plasmawayland", ":1", "wayland-0", "wayland"}, "KDE > portal"},
        {{"", "", ":0", "", "wayland"}, "portal"},
    };
    // The message leaves out the fifth field, so the last row shows up as "//:0/".
    for (const Case& c : cases)
        EXPECT_EQ(Chain(c.session), c.chain) << c.session.CurrentDesktop << "/" << c.session.DesktopSession << "/"
                                             << c.session.Display << "/" << c.session.WaylandDisplay;
}

TEST(WallpaperPick, OnlySessionsWithoutAWallpaperOfTheirOwnNeedARestore)
{
    // Desktops that show no picture of the program's: nothing of the user's own session.
    TTempDir dir;
    TEnvVar config("XDG_CONFIG_HOME", dir.Path() + "/config");
    TEnvVar data("XDG_DATA_HOME", dir.Path() + "/data");
    TEnvVar bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    struct Case {
        TDesktopSession session;
        bool keeps;
    };
    const Case cases[] = {
        {{"", "", ":0"}, false},
        {{"i3", "i3", ":0"}, false},
        {{"sway", "", "", "wayland-1"}, false},
        {{"XFCE", "", ":0"}, true},
        {{"GNOME", "", ":0"}, true},
        {{"KDE", "", ":0"}, true},
        {{"LXQt", "", ":0"}, true},
        {{"", "", ""}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionKeepsWallpaper(c.session), c.keeps) << c.session.CurrentDesktop;
}

}  // namespace

}  // namespace minateru
