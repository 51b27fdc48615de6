// SPDX-License-Identifier: GPL-2.0-or-later
// Wayland sessions: sway through its own IPC, every other compositor through the
// desktop portal's wallpaper interface. The X11 root window is never used there.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/log.h"
#include "backends/tool.h"

#include <cstdlib>

namespace minateru {

namespace {

// sway reads its commands as words: a path in quotes with nothing that would end
// the quotes or stand for a variable of its configuration.
bool SafeForSway(const std::string& path)
{
    for (const char c : path)
        if (c == '"' || c == '\\' || c == '$' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

}  // namespace

bool TSwayBackend::Running()
{
    const char* socket = std::getenv("SWAYSOCK");
    return socket && *socket && RunDesktopTool({"swaymsg", "-t", "get_version"}) == 0;
}

bool TSwayBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    // A new path each time: swaybg is started afresh for it and reads the new content.
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    if (!SafeForSway(copy)) {
        qCInfo(lcBackends) << "the path cannot be handed to sway's command parser";
        return false;
    }
    return RunDesktopTool({"swaymsg", "output * bg \"" + copy + "\" " + ModeWord(mode) + " #000000"}) == 0;
}

bool TPortalBackend::Apply(const std::string& file, TWallpaperMode)
{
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
