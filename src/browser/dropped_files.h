// SPDX-License-Identifier: GPL-2.0-or-later
// Files dropped on the window: the first dropped path, at most 255 bytes of it,
// selected in the file list.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace minateru {

class TFileListBox;

// The local file paths of a drop, in the order dropped, as 8-bit file names.
std::vector<std::string> DroppedFilePaths(const QMimeData& data);

// Selects the first of paths with SelectFilePath, a path that names an existing
// file as that file even when its name holds "*" or "?"; the others are ignored.
void DropFiles(TFileListBox& fileList, const std::vector<std::string>& paths);

}  // namespace minateru
