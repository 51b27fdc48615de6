// SPDX-License-Identifier: GPL-2.0-or-later
// Wayland sessions: sway through its own IPC, every other compositor through the
// desktop portal's wallpaper interface. The X11 root window is never used there.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/reasons.h"
#include "backends/sway_swaybg.h"
#include "backends/tool.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstdlib>

namespace minateru {

bool TSwayBackend::Running()
{
    const char* socket = std::getenv("SWAYSOCK");
    return socket && *socket && RunDesktopTool({"swaymsg", "-t", "get_version"}) == 0;
}

namespace {

// An output name sway's parser takes as it is: letters, digits and "._+-".
bool LiteralName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '+' || c == '-';
    });
}

}  // namespace

bool TSwayBackend::Show(const TShowRequest& request)
{
    // A new path each time: swaybg is started afresh for it and reads the new content.
    // sway runs the path through its own parser and a shell's word expansion, so it is
    // only ever handed a path that neither can change.
    TFreshCopies copies(TPathRule::SwayLiteral);
    const TFreshCopy copy = copies.Copy(request.Picture.File);
    if (copy.Path.empty())
        return Refuse(copy.Reason);
    if (RunDesktopTool({"swaymsg", "output * bg \"" + copy.Path + "\" " + ModeWord(request.Picture.Mode) +
                                       " #000000"}) != 0)
        return false;
    // Each output with a picture of its own after every output's, which it then overrides.
    bool ok = true;
    for (const auto& [name, shown] : request.Monitors) {
        const TFreshCopy own = copies.Copy(shown.File);
        if (!LiteralName(name))
            ok = Refuse(FormatText(Reason::OutputNameNotLiteral, {name}));
        else if (own.Path.empty())
            ok = Refuse(own.Reason);
        else if (RunDesktopTool({"swaymsg", "output " + name + " bg \"" + own.Path + "\" " + ModeWord(shown.Mode) +
                                                " #000000"}) != 0)
            ok = false;
    }
    // After sway has its own swaybg for the picture, so the screen is never left bare.
    if (const std::string left = EndUsersSwaybg(); !left.empty())
        return Refuse(left);
    return ok;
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
