// SPDX-License-Identifier: GPL-2.0-or-later
// The screen size and colour depth, from the primary screen of the running
// QGuiApplication; without one (tools, tests), a common true-colour desktop.
#include "graphics/display/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace minateru {

namespace {

int gOverrideWidth = 0;
int gOverrideHeight = 0;
int gOverrideDepth = 0;

// Without a GUI application there is no screen to ask; these are the sizes of
// the most common desktop.
constexpr int FallbackWidth = 1920;
constexpr int FallbackHeight = 1080;
constexpr int FallbackDepth = 32;

QScreen* PrimaryScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// The desktop sees the wallpaper in device pixels, not in Qt's scaled units.
int DevicePixels(int logical, const QScreen* screen)
{
    return static_cast<int>(std::lround(logical * screen->devicePixelRatio()));
}

}  // namespace

int ScreenWidth()
{
    if (gOverrideWidth > 0)
        return gOverrideWidth;
    if (const QScreen* screen = PrimaryScreen())
        return DevicePixels(screen->geometry().width(), screen);
    return FallbackWidth;
}

int ScreenHeight()
{
    if (gOverrideHeight > 0)
        return gOverrideHeight;
    if (const QScreen* screen = PrimaryScreen())
        return DevicePixels(screen->geometry().height(), screen);
    return FallbackHeight;
}

int DisplayColorDepth()
{
    if (gOverrideDepth > 0)
        return gOverrideDepth;
    if (const QScreen* screen = PrimaryScreen()) {
        const int depth = screen->depth();
        // A 24-bit screen keeps its pixels in 32-bit words, as a true-colour display does.
        if (depth >= 24)
            return 32;
        if (depth > 0)
            return depth;
    }
    return FallbackDepth;
}

void SetScreenSizeOverride(int width, int height)
{
    gOverrideWidth = width > 0 && height > 0 ? width : 0;
    gOverrideHeight = width > 0 && height > 0 ? height : 0;
}

void SetDisplayDepthOverride(int depth)
{
    gOverrideDepth = depth > 0 ? depth : 0;
}

}  // namespace minateru
