// The settings file's two operations: the bookmarks and the last folder read at
// start-up and written when the window closes.
#pragma once

#include "settings/settings_window.h"

#include <string>

namespace minateru {

// Fills the bookmark list (the fixed entry, then the stored bookmarks) and restores
// the folder shown last. A missing file, section or key reads as the defaults.
void LoadSettings(TSettingsWindow& window, const std::string& fileName);

// Writes Count, the bookmarks and Lastshow, then removes the fixed entry from the
// list. A failed write raises EIniFileException and stops the save; the list is
// then left whole, so a later save can still store every bookmark.
void SaveSettings(TSettingsWindow& window, const std::string& fileName);

}  // namespace minateru
