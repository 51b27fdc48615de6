// The back end chosen for the running session.
#include "backends/backend.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

TEST(WallpaperPick, BackEndForTheSession)
{
    struct Case {
        TDesktopSession session;
        std::string backend;
    };
    const Case cases[] = {
        {{"GNOME", "", ":0"}, "GNOME"},
        {{"ubuntu:GNOME", "ubuntu", ":0"}, "GNOME"},
        {{"Budgie:GNOME", "", ":0"}, "Budgie"},
        {{"X-Cinnamon", "", ":0"}, "Cinnamon"},
        {{"MATE", "", ""}, "MATE"},
        {{"KDE", "plasma", ""}, "KDE"},
        {{"XFCE", "", ":0"}, "XFCE"},
        {{"LXQt", "", ":0"}, "LXQt"},
        {{"", "xfce", ":0"}, "XFCE"},
        {{"", "gnome-xorg", ""}, "GNOME"},
        {{"Unknown", "openbox", ":1"}, "X11"},
        {{"", "", ":1"}, "X11"},
    };
    for (const Case& c : cases) {
        const auto backend = PickWallpaperBackend(c.session);
        ASSERT_TRUE(backend) << c.session.CurrentDesktop;
        EXPECT_EQ(backend->Name(), c.backend) << c.session.CurrentDesktop << "/" << c.session.DesktopSession;
    }
    EXPECT_FALSE(PickWallpaperBackend({"sway", "sway", ""}));
}

}  // namespace

}  // namespace minateru
