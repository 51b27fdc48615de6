// Fresh wallpaper copies in the program's data folder, and file URIs for them.
#include "backends/fresh_copy.h"

#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

constexpr std::string_view kPrefix = "wallpaper-";
constexpr std::string_view kSuffix = ".bmp";

void RemoveCopiesBut(const std::string& folder, const std::string& keep)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(kPrefix) && name.ends_with(kSuffix) && name != keep)
            unlink((folder + "/" + std::string(name)).c_str());
    }
    closedir(dir);
}

}  // namespace

std::string FreshWallpaperCopy(const std::string& file)
{
    std::string data;
    if (!ReadWholeFile(file, data))
        return {};
    const std::string folder = ProgramDataFolder() + "/desktop";
    mkdir(folder.c_str(), 0700);
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%llx-%d%.*s", static_cast<int>(kPrefix.size()), kPrefix.data(),
                  static_cast<unsigned long long>(stamp), static_cast<int>(getpid()),
                  static_cast<int>(kSuffix.size()), kSuffix.data());
    const std::string copy = folder + "/" + name;
    if (!SaveFileSafely(copy, data))
        return {};
    RemoveCopiesBut(folder, name);
    return copy;
}

std::string FileUri(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += ch;
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri;
}

}  // namespace minateru
