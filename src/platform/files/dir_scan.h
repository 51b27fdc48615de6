// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a folder for the file and folder lists: hidden entries (names beginning
// with ".") left out, folders told apart from files, one pass of readdir per reading.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>
#include <vector>

namespace minateru {

struct TDirEntry {
    std::string name;
    bool folder = false;
};

// The text of a file-list entry: a file by its name, a folder as "[name]".
std::string EntryText(const TDirEntry& entry);

// The entries of folder that match mask: each pattern in the order written adds
// its matches, so a name that two patterns match is there twice. Sorted by entry
// text ignoring case.
std::vector<TDirEntry> ScanFolder(const std::string& folder, std::string_view mask, TCodePage cp = SystemCodePage());

// Sorts entries by their text ignoring case, as ScanFolder gives them.
void SortEntries(std::vector<TDirEntry>& entries, TCodePage cp = SystemCodePage());

// The visible subfolders of folder, sorted by name ignoring case.
std::vector<std::string> ListSubfolders(const std::string& folder, TCodePage cp = SystemCodePage());

enum class TEntryGlyph { Folder, Program, File };

// The glyph of a file-list entry: programs are ".exe", ".com", ".bat" and ".pif".
TEntryGlyph EntryGlyph(std::string_view name, bool folder, TCodePage cp = SystemCodePage());

}  // namespace minateru
