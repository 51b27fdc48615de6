// The desktops that can show a wallpaper: one small interface, one class per
// desktop, and the choice of back end for the running session.
#pragma once

#include "backends/render.h"

#include <memory>
#include <string>

namespace minateru {

class TWallpaperBackend {
public:
    virtual ~TWallpaperBackend() = default;
    virtual std::string Name() const = 0;
    // Shows the BMP file (an absolute path) in the mode; false when the desktop refused.
    virtual bool Apply(const std::string& file, TWallpaperMode mode) = 0;
};

// What identifies the running session.
struct TDesktopSession {
    std::string CurrentDesktop;  // XDG_CURRENT_DESKTOP, names separated by ":"
    std::string DesktopSession;  // DESKTOP_SESSION
    std::string Display;         // DISPLAY

    static TDesktopSession FromEnvironment();
};

// The back end of the first desktop named that has one; the X11 root window for any
// other X11 session; null when there is no desktop to reach.
std::unique_ptr<TWallpaperBackend> PickWallpaperBackend(const TDesktopSession& session);

}  // namespace minateru
