// SPDX-License-Identifier: GPL-2.0-or-later
// One readdir pass per reading, every pattern matched against each name, one sort.
#include "platform/files/dir_scan.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/text/mbstring.h"
#include "platform/text/name_match.h"

namespace minateru {

namespace {

// The folded text with the item's place before sorting, so that only these small records are
// shuffled and each item is moved once at the end.
struct TSortKey {
    std::string key;
    std::size_t index;
};

// Sorting on keys folded once keeps a 20 000-name folder from folding each name
// at every comparison.
template <typename T, typename NameOf>
void SortIgnoringCase(std::vector<T>& items, NameOf nameOf, TCodePage cp)
{
    std::vector<TSortKey> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.push_back({LowerCaseAscii(nameOf(items[i]), cp), i});
    // Stable, so names that differ only in case keep the order in which they came.
    std::stable_sort(keys.begin(), keys.end(), [](const TSortKey& a, const TSortKey& b) { return a.key < b.key; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    // Each index occurs once among the keys, so no item is moved from twice.
    for (const TSortKey& k : keys)
        sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

// Uses the type that readdir already gave where it can, which saves a stat call per entry. dir
// must still be open, as the name is looked up relative to it.
bool IsFolder(DIR* dir, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    // DT_UNKNOWN comes from file systems that do not report types, so those entries have to be
    // asked.
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    // A link counts as what it points to, as the file and folder tests see it.
    struct stat st;
    // A link that points nowhere fails here and counts as a file.
    return fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ScanFolder sorts on this text, so the bracket decides where folders land: "[sub]" comes after
// "1.bmp" and before "a.bmp".
std::string EntryText(const TDirEntry& entry)
{
    return entry.folder ? "[" + entry.name + "]" : entry.name;
}

std::vector<TDirEntry> ScanFolder(const std::string& folder, std::string_view mask, TCodePage cp)
{
    const std::vector<std::string> patterns = SplitMask(mask, cp);
    std::vector<TDirEntry> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string_view name = entry->d_name;
        std::size_t matches = 0;
        for (const std::string& pattern : patterns)
            matches += MatchesPattern(name, pattern, cp) ? 1 : 0;
        if (matches == 0)
            continue;
        // Only matching names are tested for being a folder: most are not asked at all.
        const bool isFolder = IsFolder(dir, entry);
        for (std::size_t i = 0; i < matches; ++i)
            found.push_back({std::string(name), isFolder});
    }
    closedir(dir);
    SortEntries(found, cp);
    return found;
}

void SortEntries(std::vector<TDirEntry>& entries, TCodePage cp)
{
    SortIgnoringCase(entries, [](const TDirEntry& e) { return EntryText(e); }, cp);
}

std::vector<std::string> ListSubfolders(const std::string& folder, TCodePage cp)
{
    // Only folders are kept: a folder of many files costs no string per file.
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.' && IsFolder(dir, entry))
            names.emplace_back(entry->d_name);
    closedir(dir);
    SortIgnoringCase(names, [](const std::string& s) { return s; }, cp);
    return names;
}

TEntryGlyph EntryGlyph(std::string_view name, bool folder, TCodePage cp)
{
    // Tested before the extension, so a folder named "tools.exe" is still shown as a folder.
    if (folder)
        return TEntryGlyph::Folder;
    // Only the last extension counts: "setup.exe.txt" is a plain file.
    const std::size_t dot = FindLastOf(name, ".", cp);
    if (dot != std::string_view::npos) {
        const std::string ext = LowerCaseAscii(name.substr(dot), cp);
        if (ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".pif")
            return TEntryGlyph::Program;
    }
    return TEntryGlyph::File;
}

}  // namespace minateru
