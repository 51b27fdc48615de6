// SPDX-License-Identifier: GPL-2.0-or-later
// LXDE's desktop (the GTK pcmanfm) and Deepin's appearance daemon, each through its
// own interface, each handed a fresh copy as both cache pictures by path.
#include "backends/backends.h"

#include "backends/fresh_copy.h"

namespace minateru {

bool TLxdeBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const TWallpaperMode mode = request.Picture.Mode;
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    return RunDesktopTool(
               {"pcmanfm", "--set-wallpaper=" + copy, std::string("--wallpaper-mode=") + ModeWord(mode)}) == 0;
}

bool TDeepinBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    return RunDesktopTool({"dbus-send", "--session", "--print-reply", "--dest=com.deepin.daemon.Appearance",
                           "/com/deepin/daemon/Appearance", "com.deepin.daemon.Appearance.Set", "string:background",
                           "string:" + FileUri(copy)}) == 0;
}

}  // namespace minateru
