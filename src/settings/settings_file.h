// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file's two operations: the bookmarks and the last folder read at
// start-up and written when the window closes, each with one pass over the file.
#pragma once

#include "platform/files/file_lock.h"
#include "settings/settings_window.h"

#include <string>
#include <vector>

namespace minateru {

// What a save stores: the bookmarks below the fixed entry and the folder.
struct TSettingsState {
    std::vector<std::string> BookMarks;
    std::string LastShow;
    bool operator==(const TSettingsState&) const = default;
};

// The state the window would store now.
TSettingsState CurrentSettings(TSettingsWindow& window);

// Fills the bookmark list (the fixed entry, then the stored bookmarks) and restores
// the folder shown last, reading the file once. A missing file, section or key
// reads as the defaults; a Count past the last stored bookmark adds no empty
// entries beyond it.
void LoadSettings(TSettingsWindow& window, const std::string& fileName);

// Writes Count, the bookmarks and Lastshow in one safe write under the file's lock
// (so of two closing instances the later one's list is stored whole), then removes
// the fixed entry from the list. A failed write raises EIniFileException and writes
// nothing, and the list stays whole so a later save can still store every bookmark;
// but when the state is still loaded, as read at start-up, nothing would be lost,
// and the failure is not raised. While another program holds the lock, waiting is
// told; one that holds it for the whole wait is a failed write, which says that
// another program is using the file.
void SaveSettings(TSettingsWindow& window, const std::string& fileName, const TSettingsState* loaded = nullptr,
                  const TLockWaitHook& waiting = {});

// The folder, or when its path holds a line break (which no settings line can) the
// nearest folder above it that can be stored.
std::string StorableFolder(const std::string& folder);

}  // namespace minateru
