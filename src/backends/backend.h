// SPDX-License-Identifier: GPL-2.0-or-later
// The desktops that can show a wallpaper: one small interface, one class per
// desktop, and the choice of back ends for the running session.
#pragma once

#include "backends/show_request.h"

#include <memory>
#include <string>
#include <vector>

namespace minateru {

class TWallpaperBackend {
public:
    virtual ~TWallpaperBackend() = default;
    virtual std::string Name() const = 0;
    // False when the desktop's own program that draws the wallpaper is not running
    // in this session, so that another back end has to show the file.
    virtual bool Running() { return true; }
    // Shows the request's pictures on their monitors; false when the desktop refused.
    virtual bool Show(const TShowRequest& request) = 0;
    // Keeps them for when the program runs again, without starting it; false when the
    // desktop has no such place.
    virtual bool Keep(const TShowRequest&) { return false; }
    // One BMP file (an absolute path) on every monitor, in the mode.
    bool Apply(const std::string& file, TWallpaperMode mode) { return Show(TShowRequest::Of(file, mode)); }
    bool Record(const std::string& file, TWallpaperMode mode) { return Keep(TShowRequest::Of(file, mode)); }
    // True when a restore has nothing to do here: the desktop keeps its own setting
    // over a login, or, where it keeps one per monitor, workspace or activity (and so
    // shows its default on one added since) or loses the style at its exit, it no
    // longer shows a picture the program handed it anywhere: the user chose another
    // there, which a restore must not undo.
    virtual bool KeepsSetting() const { return true; }
    // Why the last Apply returned false, where the back end can say more than that.
    const std::string& Refusal() const { return refusal_; }

protected:
    // Keeps and logs why, for Apply to return.
    bool Refuse(const std::string& why);

private:
    std::string refusal_;
};

// What identifies the running session.
struct TDesktopSession {
    std::string CurrentDesktop;  // XDG_CURRENT_DESKTOP, names separated by ":"
    std::string DesktopSession;  // DESKTOP_SESSION
    std::string Display;         // DISPLAY
    std::string WaylandDisplay = {};  // WAYLAND_DISPLAY
    std::string SessionType = {};     // XDG_SESSION_TYPE

    static TDesktopSession FromEnvironment();
    // A Wayland session shows nothing of the X11 root window, also under XWayland.
    bool Wayland() const;
};

// The back ends to try, in order: the first desktop named that has one, then what
// can show a file on this display without it (the X11 root window in an X11
// session; a wlroots tool or the desktop portal in a Wayland session). Empty when
// there is no desktop to reach.
std::vector<std::unique_ptr<TWallpaperBackend>> PickWallpaperBackends(const TDesktopSession& session);

// What became of a request to show a wallpaper.
struct TShowReport {
    bool Shown = false;
    std::string Backend;  // the back end that showed it
    std::string Reason;   // why none did
};

// Shows the request through the first back end that is running and takes it; the
// ones before it that are not running keep it where they can. Logged under
// minateru.backends.
TShowReport ShowWallpaper(const TDesktopSession& session, const TShowRequest& request);

// True when the session's desktop keeps its own wallpaper over a login, so that
// nothing needs restoring.
bool SessionKeepsWallpaper(const TDesktopSession& session);

}  // namespace minateru
