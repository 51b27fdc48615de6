// SPDX-License-Identifier: GPL-2.0-or-later
// The screen size and colour depth, from the primary screen of the running
// QGuiApplication, else from what the window system said; without either (tools,
// tests), a common true-colour desktop.
#include "graphics/display/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace minateru {

namespace {

int overrideWidth = 0;
int overrideHeight = 0;
int overrideDepth = 0;
int systemWidth = 0;
int systemHeight = 0;
int systemDepth = 0;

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
    if (overrideWidth > 0)
        return overrideWidth;
    if (const QScreen* screen = PrimaryScreen())
        return DevicePixels(screen->geometry().width(), screen);
    return systemWidth > 0 ? systemWidth : FallbackWidth;
}

int ScreenHeight()
{
    if (overrideHeight > 0)
        return overrideHeight;
    if (const QScreen* screen = PrimaryScreen())
        return DevicePixels(screen->geometry().height(), screen);
    return systemHeight > 0 ? systemHeight : FallbackHeight;
}

int DisplayColorDepth()
{
    if (overrideDepth > 0)
        return overrideDepth;
    const QScreen* screen = PrimaryScreen();
    const int depth = screen ? screen->depth() : systemDepth;
    // A 24-bit screen keeps its pixels in 32-bit words, as a true-colour display does.
    if (depth >= 24)
        return 32;
    if (depth > 0)
        return depth;
    return FallbackDepth;
}

void SetWindowSystemScreen(int width, int height, int depth)
{
    const bool known = width > 0 && height > 0;
    systemWidth = known ? width : 0;
    systemHeight = known ? height : 0;
    systemDepth = known && depth > 0 ? depth : 0;
}

void SetScreenSizeOverride(int width, int height)
{
    overrideWidth = width > 0 && height > 0 ? width : 0;
    overrideHeight = width > 0 && height > 0 ? height : 0;
}

void SetDisplayDepthOverride(int depth)
{
    overrideDepth = depth > 0 ? depth : 0;
}

}  // namespace minateru
