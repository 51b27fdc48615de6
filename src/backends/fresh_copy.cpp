// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh wallpaper copies in the program's data folder or the session's runtime
// folder, and file URIs for them.
#include "backends/fresh_copy.h"

#include "backends/log.h"
#include "backends/tool.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"
#include "platform/text/utf8.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Removes the recorded copies but keep and source, and records keep alone (nothing
// when keep is empty).
void RemoveCopiesBut(const std::string& folder, const std::string& keep, const std::string& source)
{
    struct stat sourceStat;
    const bool haveSource = stat(source.c_str(), &sourceStat) == 0;
    const std::string record = folder + "/" + std::string(kRecord);
    std::string names;
    if (!ReadWholeFile(record, names) && keep.empty())
        return;
    for (const std::string& name : TextLines(names)) {
        if (!IsCopyName(name) || name == keep)
            continue;
        const std::string path = folder + "/" + name;
        if (haveSource && SameFile(sourceStat, path))
            continue;
        unlink(path.c_str());
    }
    SaveFileSafely(record, keep.empty() ? std::string() : keep + "\n");
}

// A place for copies, and what it is called in a reason.
struct TPlace {
    std::string Folder;
    const char* Name;
    // A runtime folder set to a shared one could hold another user's folder or link.
    bool MustBeOwn;
};

std::vector<TPlace> Places(TPathRule rule)
{
    std::vector<TPlace> places = {{ProgramDataFolder() + "/desktop", "the data folder", false}};
    if (rule != TPathRule::Bytes && !RuntimeFolder().empty())
        places.push_back({RuntimeFolder() + "/minateru", "the session's runtime folder", true});
    return places;
}

// The folder, made if missing.
bool UsableFolder(const TPlace& place)
{
    mkdir(place.Folder.c_str(), 0700);
    struct stat st;
    return lstat(place.Folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (!place.MustBeOwn || st.st_uid == geteuid());
}

bool ValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    char32_t cp;
    while (pos < text.size())
        if (!NextUtf8(text, pos, cp))
            return false;
    return true;
}

const char* RuleText(TPathRule rule)
{
    return rule == TPathRule::Utf8 ? "is not valid UTF-8" : "holds characters sway would not take literally";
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

bool PathFollowsRule(const std::string& path, TPathRule rule)
{
    switch (rule) {
    case TPathRule::Bytes: return true;
    case TPathRule::Utf8: return ValidUtf8(path);
    case TPathRule::SwayLiteral:
        // sway splits its commands at quotes, ";" and ",", and then expands the path as
        // a shell word: variables, commands in backticks, patterns, "~", spaces.
        if (!path.starts_with('/'))
            return false;
        for (const char c : path)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                  c == '.' || c == '_' || c == '+' || c == '-'))
                return false;
        return true;
    }
    return false;
}

TFreshCopy FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source,
                              TPathRule rule)
{
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(RandomStamp()));
    const std::string name = std::string(kPrefix) + digits + std::string(kSuffix);
    const std::vector<TPlace> places = Places(rule);
    // Why each place before was passed over, each note followed by ", ".
    std::string why;
    for (const TPlace& place : places) {
        const std::string copy = place.Folder + "/" + name;
        if (!PathFollowsRule(copy, rule)) {
            why += std::string(place.Name) + "'s path " + RuleText(rule) + ", ";
            continue;
        }
        TSafeFile file;
        if (!UsableFolder(place) || !file.Open(copy) || !write(file) || !file.Commit()) {
            file.Discard();
            why += "no copy could be written in " + std::string(place.Name) + ", ";
            continue;
        }
        for (const TPlace& other : places)
            if (other.Folder == place.Folder || DirectoryExists(other.Folder))
                RemoveCopiesBut(other.Folder, other.Folder == place.Folder ? name : std::string(), source);
        if (!why.empty())
            qCInfo(lcBackends).noquote() << LogText(why + "so the copy is in " + place.Name +
                                                    " and lasts for this session");
        return {copy, ""};
    }
    return {"", why};
}

TFreshCopy FreshWallpaperCopy(const std::string& file, TPathRule rule)
{
    std::string data;
    if (!ReadWholeFile(file, data))
        return {"", "the file cannot be read"};
    const TFreshCopy copy =
        FreshWallpaperFile([&](TSafeFile& out) { return out.Write(data.data(), data.size()); }, file, rule);
    if (!copy.Path.empty())
        return copy;
    // A full or unwritable data folder still shows the picture, from the file itself.
    if (PathFollowsRule(file, rule))
        return {file, ""};
    return {"", copy.Reason + "and the file's own path " + RuleText(rule)};
}

std::string FreshWallpaperCopy(const std::string& file)
{
    return FreshWallpaperCopy(file, TPathRule::Bytes).Path;
}

bool IsFreshWallpaperPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || !IsCopyName(std::string_view(path).substr(slash + 1)))
        return false;
    for (const TPlace& place : Places(TPathRule::Utf8))
        if (path.substr(0, slash) == place.Folder)
            return true;
    return false;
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
