// SPDX-License-Identifier: GPL-2.0-or-later
// The bookmark list: the entries of the combo box BookMark below its fixed first
// entry, and the jump to the entry the user chooses.
#pragma once

#include <string>

namespace minateru {

class TBrowser;
class TComboBox;

// The entry's text as it was appended, byte for byte.
std::string BookmarkText(const TComboBox& bookMark, int index);

// Appends text; the selection stays as it was, also in a box that was empty.
void AppendBookmark(TComboBox& bookMark, const std::string& text);

// The first entry whose text equals text; else the first that differs only in letter
// case and names the same file or folder (a file system that ignores case); -1
// when none does.
int FindBookmark(const TComboBox& bookMark, const std::string& text);

// Appends the shown folder and selects the first entry for it, which may be an
// earlier one. The selection is the program's, so the browser does not move.
// A folder whose path holds a line break is refused with an Exception, as the
// settings file could not store it; so is such a file in AddFileBookmark.
void AddFolderBookmark(TComboBox& bookMark, const TBrowser& browser);

// Appends the selected file's path, empty or not; the selection stays.
void AddFileBookmark(TComboBox& bookMark, TBrowser& browser);

// Deletes the selected entry unless it is the fixed one, then clears the selection.
void RemoveBookmark(TComboBox& bookMark);

// Brings the browser to the selected entry: a bookmark that names an existing file
// or folder, or for the fixed entry the desktop's current wallpaper. Anything else
// is skipped without a message.
void JumpToBookmark(const TComboBox& bookMark, TBrowser& browser);

}  // namespace minateru
