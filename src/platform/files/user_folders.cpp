// SPDX-License-Identifier: GPL-2.0-or-later
// The base directory rules: an environment value counts only when it is absolute.
#include "platform/files/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

const char* AbsoluteOrNull(const char* value)
{
    // An empty value fails here too, since its first character is the terminating NUL.
    return value && value[0] == '/' ? value : nullptr;
}

std::string BaseFolder(const char* variable, const char* fallbackInHome)
{
    if (const char* value = AbsoluteOrNull(std::getenv(variable)))
        return value;
    const std::string home = HomeFolder();
    // A home of "/" already ends in a slash, so the result is "/.config" and not "//.config".
    return (home.ends_with('/') ? home : home + "/") + fallbackInHome;
}

}  // namespace

std::string HomeFolder()
{
    if (const char* home = AbsoluteOrNull(std::getenv("HOME")))
        return home;
    const passwd* pw = getpwuid(getuid());
    if (pw && AbsoluteOrNull(pw->pw_dir))
        return pw->pw_dir;
    return "/";
}

std::string DataHome()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string RuntimeFolder()
{
    const char* value = AbsoluteOrNull(std::getenv("XDG_RUNTIME_DIR"));
    // The null is turned into empty text first, because a std::string must not be built from a
    // null pointer.
    return value ? value : "";
}

std::string ProgramDataFolder()
{
    const std::string folder = DataHome() + "/minateru";
    // The path is returned even when a folder could not be made; the failure shows when the path
    // is used.
    MakeFolders(folder);
    return folder;
}

std::string ProgramConfigFolder()
{
    return ConfigHome() + "/minateru";
}

void MakeFolders(const std::string& path)
{
    // Parents come first: "/a/b" makes "/a" at i = 2, then "/a/b" at i = 4. Starting at 1 skips
    // the empty text before the leading slash.
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0700);
}

}  // namespace minateru
