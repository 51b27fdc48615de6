// SPDX-License-Identifier: GPL-2.0-or-later
// The bookmark list: the entries of the combo box BookMark below its fixed first
// entry, and the jump to the entry the user chooses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace minateru {

class TBrowser;
class TComboBox;

// Entry 0 of the bookmark list: it jumps to the current wallpaper and is never stored.
inline constexpr std::string_view CurrentWallpaperEntry = "( 現在設定されている壁紙 )";

class TBookmarkList {
public:
    // The list is the entries of bookMark, with no copy beside them; the browser is
    // what the operations read and a jump moves.
    TBookmarkList(TComboBox& bookMark, TBrowser& browser);

    // Empties the list, then appends the fixed entry and the stored bookmarks in
    // their order; no entry is selected.
    void Fill(const std::vector<std::string>& stored);
    // The entries below the fixed one, as the settings file stores them.
    std::vector<std::string> Stored() const;
    // Once the bookmarks are stored: the fixed entry leaves the list.
    void RemoveFixedEntry();

    int Count() const;
    // The entry's text as it was appended, byte for byte.
    std::string Text(int index) const;
    // Appends text; the selection stays as it was, also in a box that was empty.
    void Append(const std::string& text);
    // The first entry whose text equals text; else the first that differs only in
    // letter case and names the same file or folder (a file system that ignores
    // case); -1 when none does.
    int Find(const std::string& text) const;

    // Appends the shown folder and selects the first entry for it, which may be an
    // earlier one. The selection is the program's, so the browser does not move.
    // A folder whose path holds a line break is refused with an Exception, as the
    // settings file could not store it; so is such a file in AddFile.
    void AddFolder();
    // Appends the selected file's path, empty or not; the selection stays.
    void AddFile();
    // Deletes the selected entry unless it is the fixed one, then clears the selection.
    void Remove();
    // Brings the browser to the selected entry: a bookmark that names an existing
    // file or folder, or for the fixed entry the desktop's current wallpaper.
    // Anything else is skipped without a message.
    void Jump();

private:
    TComboBox& bookMark_;
    TBrowser& browser_;
};

}  // namespace minateru
