// SPDX-License-Identifier: GPL-2.0-or-later
// What the settings file needs of the main window: its bookmark list and the
// browser's folder operations. The window implements it; tests use a small one.
#pragma once

#include <string>
#include <string_view>

namespace minateru {

// Entry 0 of the bookmark list: it jumps to the current wallpaper and is never stored.
inline constexpr std::string_view CurrentWallpaperEntry = "( 現在設定されている壁紙 )";

class TSettingsWindow {
public:
    virtual ~TSettingsWindow() = default;

    // The bookmark list.
    virtual void BookMarkClear() = 0;
    virtual void BookMarkAppend(const std::string& text) = 0;
    // A position that names no entry deletes nothing.
    virtual void BookMarkDelete(int index) = 0;
    virtual int BookMarkCount() const = 0;
    virtual std::string BookMarkText(int index) const = 0;

    // The browser.
    virtual void SelectFilePath(const std::string& path) = 0;
    virtual void ChangeFolder(const std::string& folder) = 0;
    // The shown folder, ending with "/".
    virtual std::string CurrentFolder() = 0;
};

}  // namespace minateru
