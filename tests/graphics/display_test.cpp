// SPDX-License-Identifier: GPL-2.0-or-later
// The screen size and depth: the primary screen's when a GUI application runs,
// the overrides when set.
#include "graphics/display/display.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace minateru {

namespace {

TEST(Display, ReadsThePrimaryScreenAndHonoursOverrides)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    {
        QGuiApplication app(argc, argv);
        // Qt's offscreen screen: 800 × 800 at 32 bits.
        EXPECT_EQ(ScreenWidth(), 800);
        EXPECT_EQ(ScreenHeight(), 800);
        EXPECT_EQ(DisplayColorDepth(), 32);
        SetScreenSizeOverride(1280, 1024);
        SetDisplayDepthOverride(16);
        EXPECT_EQ(ScreenWidth(), 1280);
        EXPECT_EQ(ScreenHeight(), 1024);
        EXPECT_EQ(DisplayColorDepth(), 16);
        SetScreenSizeOverride(0, 0);
        SetDisplayDepthOverride(0);
        EXPECT_EQ(ScreenWidth(), 800);
    }
    // Without a GUI application, a true-colour full-HD screen.
    EXPECT_EQ(ScreenWidth(), 1920);
    EXPECT_EQ(DisplayColorDepth(), 32);
}

}  // namespace

}  // namespace minateru
