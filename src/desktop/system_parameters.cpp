// SPDX-License-Identifier: GPL-2.0-or-later
// The activation call. The current user's desktop settings are those of .Default,
// so the call records and reads its values in the desktop key. Being the system's
// call, it reports failure by its result and never raises.
#include "desktop/system_parameters.h"

#include "backends/backend.h"
#include "desktop/desktop_key.h"
#include "desktop/desktop_style.h"
#include "platform/core/errors.h"

#include <cstdlib>
#include <string>

namespace minateru {

namespace {

// The desktop resolves nothing against our working folder, so it gets a full path;
// the recorded one must name the same file later, from any folder.
std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string absolute = real;
    std::free(real);
    return absolute;
}

std::string ValueOrEmpty(const TDesktopKey& key, const char* name)
{
    try {
        return ReadStringValue(key, name);
    } catch (const Exception&) {
        return {};
    }
}

TDesktopKey OpenQuietly(uint32_t access)
{
    try {
        return OpenDesktopKey(access);
    } catch (const Exception&) {
        return {};
    }
}

// Styles 0 and 4 record what style 1 records, so three modes remain.
TWallpaperMode ModeOfStyle(TDisplayStyle style)
{
    return style == dsTile      ? TWallpaperMode::Tile
           : style == dsStretch ? TWallpaperMode::Stretch
                                : TWallpaperMode::Center;
}

}  // namespace

bool win32::SystemParametersInfoA(uint32_t uiAction, uint32_t, void* pvParam, uint32_t fWinIni)
{
    if (uiAction != SPI_SETDESKWALLPAPER || !pvParam)
        return false;
    const std::string path = AbsolutePath(static_cast<const char*>(pvParam));
    TWallpaperMode mode = TWallpaperMode::Center;
    {
        TDesktopKey key;
        if (fWinIni & SPIF_UPDATEINIFILE)
            key = OpenQuietly(KEY_QUERY_VALUE | KEY_SET_VALUE);
        if (key.Opened()) {
            try {
                WriteStringValue(key, "Wallpaper", path);
            } catch (const Exception&) {
            }
        } else {
            // A hive that refuses the record still says how to show the file.
            key = OpenQuietly(KEY_QUERY_VALUE);
        }
        if (key.Opened())
            mode = ModeOfStyle(StyleOfValues([&](const char* name) { return ValueOrEmpty(key, name); }));
    }
    if (path.empty())
        return false;
    return ShowWallpaper(TDesktopSession::FromEnvironment(), path, mode).Shown;
}

}  // namespace minateru
