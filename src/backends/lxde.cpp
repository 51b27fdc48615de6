// SPDX-License-Identifier: GPL-2.0-or-later
// LXDE's desktop (the GTK pcmanfm) and Deepin's appearance daemon, each through its
// own interface, each handed a fresh copy as both cache pictures by path.
#include "backends/backends.h"

#include "backends/fresh_copy.h"

namespace minateru {

bool TLxdeBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    return RunDesktopTool(
               {"pcmanfm", "--set-wallpaper=" + copy, std::string("--wallpaper-mode=") + ModeWord(mode)}) == 0;
}

bool TDeepinBackend::Apply(const std::string& file, TWallpaperMode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    return RunDesktopTool({"dbus-send", "--session", "--print-reply", "--dest=com.deepin.daemon.Appearance",
                           "/com/deepin/daemon/Appearance", "com.deepin.daemon.Appearance.Set", "string:background",
                           "string:" + FileUri(copy)}) == 0;
}

}  // namespace minateru
