// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: the bookmarks and the folder shown last, read at start-up and
// written when the window closes, each with one pass over the file.
#pragma once

#include "platform/files/file_lock.h"

#include <string>
#include <vector>

namespace minateru {

// What the file stores: the bookmarks below the bookmark list's fixed entry, and the
// folder shown last.
struct TSettingsState {
    std::vector<std::string> BookMarks;
    std::string LastShow;
    bool operator==(const TSettingsState&) const = default;
};

// Reads the file once. A missing file, section or key reads as the defaults; a
// Count past the last stored bookmark adds no empty entries beyond it; a value
// longer than 2047 bytes gives its first 2047.
TSettingsState ReadSettingsFile(const std::string& fileName);

// Writes Count, the bookmarks and Lastshow in one safe write under the file's lock
// (so of two closing instances the later one's list is stored whole). A failed
// write raises EIniFileException and writes nothing; but when the state is still
// the loaded one, as read at start-up, nothing would be lost, and the failure is
// not raised. While another program holds the lock, waiting is told; one that
// holds it for the whole wait is a failed write, which says that another program
// is using the file.
void WriteSettingsFile(const std::string& fileName, const TSettingsState& state, const TSettingsState* loaded = nullptr,
                       const TLockWaitHook& waiting = {});

// The folder, or when its path holds a line break (which no settings line can) the
// nearest folder above it that can be stored.
std::string StorableFolder(const std::string& folder);

}  // namespace minateru
