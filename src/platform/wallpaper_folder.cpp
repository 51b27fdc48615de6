// The program's data folder in place of the Windows directory.
// Made on first use, as Windows always has its directory.
#include "platform/wallpaper_folder.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds the path of the data folder, creates it, and hands it out as a string or through a
// caller's buffer. A relative XDG_DATA_HOME counts as unset, and the password entry is asked only
// when HOME is unset or empty.
std::string WallpaperDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        const passwd* pw = home && *home ? nullptr : getpwuid(getuid());
        base = std::string(home && *home ? home : pw && pw->pw_dir ? pw->pw_dir : "") + "/.local/share";
    }
    const std::string folder = base + "/minateru";
    // Makes each parent in turn; starting at 1 skips the root slash, and mkdir simply fails on
    // folders that exist.
    for (std::size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            mkdir(folder.substr(0, i).c_str(), 0700);
    return folder;
}

uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size)
{
    const std::string folder = WallpaperDataFolder();
    const auto length = static_cast<uint32_t>(folder.size());
    // A 10-byte folder needs size 11 for the terminator: with 10 nothing is written and 11 is
    // returned, with 11 the result is 10.
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return length;
}
