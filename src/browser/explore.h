// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the folder shown in the folder list with the desktop's file manager,
// whatever entry is merely highlighted.
#pragma once

namespace minateru {

class TDirectoryListBox;

// Opens CurrentFolder; a failure to start the file manager is ignored.
void ExploreCurrentFolder(const TDirectoryListBox& dirList);

}  // namespace minateru
