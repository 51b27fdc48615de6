// SPDX-License-Identifier: GPL-2.0-or-later
// Wayland sessions: sway through its own IPC, every other compositor through the
// desktop portal's wallpaper interface. The X11 root window is never used there.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/sway_swaybg.h"
#include "backends/tool.h"

#include <cstdlib>

namespace minateru {

bool TSwayBackend::Running()
{
    const char* socket = std::getenv("SWAYSOCK");
    return socket && *socket && RunDesktopTool({"swaymsg", "-t", "get_version"}) == 0;
}

bool TSwayBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const TWallpaperMode mode = request.Picture.Mode;
    // A new path each time: swaybg is started afresh for it and reads the new content.
    // sway runs the path through its own parser and a shell's word expansion, so it is
    // only ever handed a path that neither can change.
    const TFreshCopy copy = FreshWallpaperCopy(file, TPathRule::SwayLiteral);
    if (copy.Path.empty())
        return Refuse(copy.Reason);
    if (RunDesktopTool({"swaymsg", "output * bg \"" + copy.Path + "\" " + ModeWord(mode) + " #000000"}) != 0)
        return false;
    // After sway has its own swaybg for the picture, so the screen is never left bare.
    if (const std::string left = EndUsersSwaybg(); !left.empty())
        return Refuse(left);
    return true;
}

bool TPortalBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    // The portal has no display style; it shows the file as the desktop's default does.
    return RunDesktopTool({"gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop", "--object-path",
                           "/org/freedesktop/portal/desktop", "--method",
                           "org.freedesktop.portal.Wallpaper.SetWallpaperURI", "''", VariantString(FileUri(copy)),
                           "{'show-preview': <false>, 'set-on': <'background'>}"}) == 0;
}

}  // namespace minateru
