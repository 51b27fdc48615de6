// Fresh wallpaper copies in the program's data folder, and file URIs for them.
#include "backends/fresh_copy.h"

#include "backends/tool.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

// Copies carry this form, which no user picks.
constexpr std::string_view kPrefix = "minateru-fresh-";
constexpr std::string_view kSuffix = ".bmp";
constexpr std::size_t kDigits = 16;

bool IsCopyName(std::string_view name)
{
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    for (const char c : name.substr(kPrefix.size(), kDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool SameFile(const struct stat& a, const std::string& path)
{
    struct stat b;
    return lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The copies written, one name a line: what is removed must be both of the copies'
// form and on this record, so a file the user put there under such a name stays.
constexpr std::string_view kRecord = ".minateru-copies";

// Removes the recorded copies but keep and source, and records keep alone.
void RemoveCopiesBut(const std::string& folder, const std::string& keep, const std::string& source)
{
    struct stat sourceStat;
    const bool haveSource = stat(source.c_str(), &sourceStat) == 0;
    const std::string record = folder + "/" + std::string(kRecord);
    std::string names;
    ReadWholeFile(record, names);
    for (const std::string& name : TextLines(names)) {
        if (!IsCopyName(name) || name == keep)
            continue;
        const std::string path = folder + "/" + name;
        if (haveSource && SameFile(sourceStat, path))
            continue;
        unlink(path.c_str());
    }
    SaveFileSafely(record, keep + "\n");
}

uint64_t RandomStamp()
{
    uint64_t value = 0;
    if (FILE* random = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(&value, sizeof value, 1, random) != 1)
            value = 0;
        std::fclose(random);
    }
    if (value == 0)
        value = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                (static_cast<uint64_t>(getpid()) << 40);
    return value;
}

}  // namespace

std::string FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source)
{
    const std::string folder = ProgramDataFolder() + "/desktop";
    mkdir(folder.c_str(), 0700);
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(RandomStamp()));
    const std::string name = std::string(kPrefix) + digits + std::string(kSuffix);
    const std::string copy = folder + "/" + name;
    TSafeFile file;
    if (!file.Open(copy) || !write(file) || !file.Commit()) {
        file.Discard();
        return {};
    }
    RemoveCopiesBut(folder, name, source);
    return copy;
}

std::string FreshWallpaperCopy(const std::string& file)
{
    std::string data;
    if (!ReadWholeFile(file, data))
        return {};
    const std::string copy =
        FreshWallpaperFile([&](TSafeFile& out) { return out.Write(data.data(), data.size()); }, file);
    // A full or unwritable data folder still shows the picture, from the file itself.
    return copy.empty() ? file : copy;
}

bool IsFreshWallpaperPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash != std::string::npos && IsCopyName(std::string_view(path).substr(slash + 1)) &&
           path.substr(0, slash) == ProgramDataFolder() + "/desktop";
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
