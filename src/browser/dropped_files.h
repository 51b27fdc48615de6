// SPDX-License-Identifier: GPL-2.0-or-later
// Files dropped on the window: the local file paths of a drop, which the browser's
// DropFiles selects.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace minateru {

// The local file paths of a drop, in the order dropped, as 8-bit file names.
std::vector<std::string> DroppedFilePaths(const QMimeData& data);

}  // namespace minateru
