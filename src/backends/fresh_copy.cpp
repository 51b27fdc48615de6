// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh wallpaper copies in the program's data folder or the session's runtime
// folder, and file URIs for them.
#include "backends/fresh_copy.h"

#include "backends/log.h"
#include "backends/reasons.h"
#include "backends/tool.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"
#include "platform/text/utf8.h"

#include <algorithm>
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

// The program's own files in its folders: the copies handed to desktops, and the
// pictures composed for a monitor's own size. Each carries a form no user picks, and
// what is removed must be both of that form and on its kind's record (the names
// written, one a line), so a file the user put there under such a name stays.
struct TKind {
    // What every such file name starts with; it sets the two kinds apart in the one folder they
    // share.
    std::string_view Prefix;
    // Name of the record file, which lies in the same folder as the files it lists.
    std::string_view Record;
};
constexpr TKind kCopies = {"minateru-fresh-", ".minateru-copies"};
constexpr TKind kMonitorPictures = {"minateru-monitor-", ".minateru-monitors"};
constexpr std::string_view kSuffix = ".bmp";
// A 64-bit stamp printed in hex, four bits a digit. NewName and IsNameOf both rest on this count.
constexpr std::size_t kDigits = 16;

// Checks the whole name: prefix, 16 lower-case hex digits, suffix. A copy's name is therefore
// exactly 15 + 16 + 4 = 35 characters. As no slash can pass, a line in the record can't lead
// RemoveAllBut out of its folder.
bool IsNameOf(const TKind& kind, std::string_view name)
{
    if (name.size() != kind.Prefix.size() + kDigits + kSuffix.size() || !name.starts_with(kind.Prefix) ||
        !name.ends_with(kSuffix))
        return false;
    for (const char c : name.substr(kind.Prefix.size(), kDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Compares device and inode, so a source is recognised under another spelling of its path or
// through a hard link. lstat takes the entry at path itself, which is also what unlink would
// remove.
bool SameFile(const struct stat& a, const std::string& path)
{
    struct stat b;
    return lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<std::string> RecordedNames(const TKind& kind, const std::string& folder)
{
    std::string names;
    ReadWholeFile(folder + "/" + std::string(kind.Record), names);
    return TextLines(names);
}

void SaveRecord(const TKind& kind, const std::string& folder, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    SaveFileSafely(folder + "/" + std::string(kind.Record), text);
}

// Removes the recorded files but those kept and the sources, and records the kept
// alone (nothing when none are kept).
void RemoveAllBut(const TKind& kind, const std::string& folder, const std::vector<std::string>& keep,
                  const std::vector<std::string>& sources)
{
    // stat follows links here, so a source that is a link to an older copy protects that copy. A
    // source that can't be examined is left out.
    std::vector<struct stat> sourceStats;
    for (const std::string& source : sources) {
        struct stat st;
        if (stat(source.c_str(), &st) == 0)
            sourceStats.push_back(st);
    }
    const std::string record = folder + "/" + std::string(kind.Record);
    std::string names;
    // With no readable record and nothing to keep there is nothing to remove, and no empty record
    // is created. With something to keep, the work goes on, so that the record gets written.
    if (!ReadWholeFile(record, names) && keep.empty())
        return;
    for (const std::string& name : TextLines(names)) {
        if (!IsNameOf(kind, name) || std::find(keep.begin(), keep.end(), name) != keep.end())
            continue;
        const std::string path = folder + "/" + name;
        if (std::any_of(sourceStats.begin(), sourceStats.end(), [&](const struct stat& st) { return SameFile(st, path); }))
            continue;
        unlink(path.c_str());
    }
    // Written after the removals: if the loop is cut short, the old names are still listed and the
    // next pass tries them again. Unlinking one already gone merely fails.
    SaveRecord(kind, folder, keep);
}

std::string NewName(const TKind& kind);

// A place for copies, and what it is called in a reason.
struct TPlace {
    std::string Folder;
    const char* Name;
    // A runtime folder set to a shared one could hold another user's folder or link.
    bool MustBeOwn;
};

// In order of preference. The Bytes rule refuses no path, so it has the data folder alone; the
// other rules get the runtime folder as a second choice.
std::vector<TPlace> Places(TPathRule rule)
{
    std::vector<TPlace> places = {{ProgramDataFolder() + "/desktop", Reason::DataFolder, false}};
    if (rule != TPathRule::Bytes && !RuntimeFolder().empty())
        places.push_back({RuntimeFolder() + "/minateru", Reason::RuntimeFolder, true});
    return places;
}

// The folder, made if missing.
bool UsableFolder(const TPlace& place)
{
    // The result is not needed: the call fails when the folder is already there, and the lstat
    // below decides either way. Only the last part of the path is made, so its parent must exist.
    mkdir(place.Folder.c_str(), 0700);
    struct stat st;
    // lstat rather than stat, so a symbolic link under this name is refused even when it leads to
    // a folder.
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

// Called only after PathFollowsRule has refused a path, which it never does under Bytes; hence
// just two answers.
const char* RuleText(TPathRule rule)
{
    return rule == TPathRule::Utf8 ? Reason::NotUtf8 : Reason::NotSwayLiteral;
}

uint64_t RandomStamp();

// Pads the stamp with zeros to the full 16 digits, in the form IsNameOf accepts: a stamp of 0x1f
// gives "minateru-fresh-000000000000001f.bmp" for a copy.
std::string NewName(const TKind& kind)
{
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(RandomStamp()));
    return std::string(kind.Prefix) + digits + std::string(kSuffix);
}

uint64_t RandomStamp()
{
    uint64_t value = 0;
    if (FILE* random = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(&value, sizeof value, 1, random) != 1)
            value = 0;
        std::fclose(random);
    }
    // Zero stands for a failed read. The clock then gives the stamp, with the process number mixed
    // into the upper bits so that two processes starting at the same tick still differ.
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
        // A list of what is allowed, so anything not named here is refused, bytes outside ASCII
        // included. "/home/a b/x.bmp" fails at the space.
        for (const char c : path)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                  c == '.' || c == '_' || c == '+' || c == '-'))
                return false;
        return true;
    }
    return false;
}

TFreshCopies::TFreshCopies(TPathRule rule) : rule_(rule) {}

// A generation that wrote nothing leaves the earlier copies alone, since the desktop may still be
// showing one. After an explicit Commit made_ is empty, so the clean-up doesn't run twice.
TFreshCopies::~TFreshCopies()
{
    if (!made_.empty())
        Commit();
}

// Tries each place in turn under one new name. The callback can run once for each place, so it
// must be able to produce its content again from the start.
TFreshCopy TFreshCopies::Write(const std::function<bool(TSafeFile&)>& write, const std::string& source)
{
    // Noted before anything can fail, so that Commit spares the source even if this copy isn't
    // written.
    sources_.push_back(source);
    const std::string name = NewName(kCopies);
    // Why each place before was passed over.
    std::vector<std::string> notes;
    for (const TPlace& place : Places(rule_)) {
        const std::string copy = place.Folder + "/" + name;
        if (!PathFollowsRule(copy, rule_)) {
            notes.push_back(FormatText(Reason::PlacePathRefused, {place.Name, RuleText(rule_)}));
            continue;
        }
        TSafeFile file;
        if (!UsableFolder(place) || !file.Open(copy) || !write(file) || !file.Commit()) {
            file.Discard();
            notes.push_back(FormatText(Reason::NoCopyIn, {place.Name}));
            continue;
        }
        // Only a file that was committed counts as made; Commit keeps these and removes the
        // recorded rest.
        made_.emplace_back(place.Folder, name);
        // Notes exist here only if the data folder was passed over, so this place is the runtime
        // folder.
        if (!notes.empty())
            qCInfo(lcBackends).noquote() << LogText(Reason::Joined(Reason::JoinedNotes, notes) +
                                                    ", so the copy is in " + place.Name +
                                                    " and lasts for this session");
        return {copy, ""};
    }
    return {"", Reason::Joined(Reason::JoinedNotes, notes)};
}

TFreshCopy TFreshCopies::Copy(const std::string& file)
{
    // Monitors that show the same file share one copy. A fallback or a refusal is remembered as
    // well, but a file that couldn't be read is tried again.
    for (const auto& [from, copy] : copied_)
        if (from == file)
            return copy;
    std::string data;
    if (!ReadWholeFile(file, data))
        return {"", Reason::FileUnreadable};
    TFreshCopy copy = Write([&](TSafeFile& out) { return out.Write(data.data(), data.size()); }, file);
    // A full or unwritable data folder still shows the picture, from the file itself.
    if (copy.Path.empty()) {
        // The file itself is not added to made_, so on its own it does not cause older copies to
        // be removed.
        if (PathFollowsRule(file, rule_))
            copy = {file, ""};
        else
            copy.Reason = Reason::Joined(Reason::JoinedNotes,
                                         {copy.Reason, FormatText(Reason::OwnPathRefused, {RuleText(rule_)})});
    }
    copied_.emplace_back(file, copy);
    return copy;
}

// Call it once the desktop has been handed the new paths. With nothing made since the last call,
// it removes the recorded copies, all but the sources.
void TFreshCopies::Commit()
{
    const std::vector<TPlace> places = Places(rule_);
    for (const TPlace& place : places) {
        std::vector<std::string> keep;
        for (const auto& [folder, name] : made_)
            if (folder == place.Folder)
                keep.push_back(name);
        // A place that got no copy this time is still cleaned if it exists, so a runtime copy goes
        // once a later one fits in the data folder.
        if (!keep.empty() || DirectoryExists(place.Folder))
            RemoveAllBut(kCopies, place.Folder, keep, sources_);
    }
    made_.clear();
}

// The generation ends as this returns, so older copies are gone before the caller can hand over
// the new path. A caller that needs them longer holds a TFreshCopies itself, as
// TGSettingsBackend::Show does.
TFreshCopy FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source,
                              TPathRule rule)
{
    TFreshCopies copies(rule);
    return copies.Write(write, source);
}

TFreshCopy FreshWallpaperCopy(const std::string& file, TPathRule rule)
{
    TFreshCopies copies(rule);
    return copies.Copy(file);
}

std::string FreshWallpaperCopy(const std::string& file)
{
    return FreshWallpaperCopy(file, TPathRule::Bytes).Path;
}

bool IsFreshWallpaperPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || !IsNameOf(kCopies, std::string_view(path).substr(slash + 1)))
        return false;
    // The Utf8 rule is used because it lists both places. Only text is compared: the file need not
    // exist, and the folder must be spelled as Places gives it.
    for (const TPlace& place : Places(TPathRule::Utf8))
        if (path.substr(0, slash) == place.Folder)
            return true;
    return false;
}

std::string NewMonitorPicturePath()
{
    const std::string folder = ProgramDataFolder() + "/desktop";
    if (!UsableFolder({folder, Reason::DataFolder, false}))
        return {};
    const std::string name = NewName(kMonitorPictures);
    // On the record before it exists, so a kill part way leaves nothing that lasts.
    std::vector<std::string> names = RecordedNames(kMonitorPictures, folder);
    // Added to the names already listed, so pictures composed earlier stay on the record until
    // KeepMonitorPictures removes them.
    names.push_back(name);
    SaveRecord(kMonitorPictures, folder, names);
    return folder + "/" + name;
}

void KeepMonitorPictures(const std::vector<std::string>& kept)
{
    const std::string folder = ProgramDataFolder() + "/desktop";
    std::vector<std::string> names;
    // Paths of any other form are skipped. The test also proves that the path starts with folder
    // and a slash, which makes the substr below correct.
    for (const std::string& path : kept)
        if (IsMonitorPicturePath(path))
            names.push_back(path.substr(folder.size() + 1));
    if (!names.empty() || DirectoryExists(folder))
        RemoveAllBut(kMonitorPictures, folder, names, {});
}

bool IsMonitorPicturePath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash != std::string::npos && path.substr(0, slash) == ProgramDataFolder() + "/desktop" &&
           IsNameOf(kMonitorPictures, std::string_view(path).substr(slash + 1));
}

std::string FileUri(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : path) {
        // Unsigned, because a byte from 0x80 up could be negative as a char and would give a wrong
        // index into digits.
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

namespace minateru {

std::string PercentDecoded(const std::string& text)
{
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so a "%4" at the end stays as it is. "%41" gives 4
        // * 16 + 1 = 65, the letter "A".
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace minateru
