// The activation call. The current user's desktop settings are those of .Default,
// so the call records and reads its values in the desktop key.
#include "platform/wallpaper.h"

#include "platform/hive.h"
#include "platform/registry.h"
#include "platform/wallpaper_backend.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kDesktopSubKey = ".Default\\Control Panel\\Desktop";

std::string StringValue(HKEY key, const char* name)
{
    uint32_t type = 0;
    uint32_t size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    std::vector<unsigned char> data(size);
    if (RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return {};
    const std::string text(data.begin(), data.begin() + size);
    return text.substr(0, text.find('\0'));
}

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

}  // namespace

TWallpaperMode WallpaperModeFromValues(const std::string& tileWallpaper, const std::string& wallpaperStyle)
{
    if (tileWallpaper == "1")
        return TWallpaperMode::Tile;
    if (wallpaperStyle == "2")
        return TWallpaperMode::Stretch;
    return TWallpaperMode::Center;
}

bool SystemParametersInfoA(uint32_t uiAction, uint32_t, void* pvParam, uint32_t fWinIni)
{
    if (uiAction != SPI_SETDESKWALLPAPER || !pvParam)
        return false;
    const std::string path = AbsolutePath(static_cast<const char*>(pvParam));
    TWallpaperMode mode = TWallpaperMode::Center;
    HKEY key = 0;
    if ((fWinIni & SPIF_UPDATEINIFILE) &&
        RegOpenKeyExA(HKEY_USERS, kDesktopSubKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegSetValueExA(key, "Wallpaper", 0, REG_SZ, reinterpret_cast<const unsigned char*>(path.c_str()),
                       static_cast<uint32_t>(path.size() + 1));
    } else {
        // A hive that refuses the record still says how to show the file.
        RegOpenKeyExA(HKEY_USERS, kDesktopSubKey, 0, KEY_QUERY_VALUE, &key);
    }
    if (key != 0) {
        mode = WallpaperModeFromValues(StringValue(key, "TileWallpaper"), StringValue(key, "WallpaperStyle"));
        RegCloseKey(key);
    }
    if (path.empty())
        return false;
    const auto backend = PickWallpaperBackend(TDesktopSession::FromEnvironment());
    return backend && backend->Apply(path, mode);
}
