// SPDX-License-Identifier: GPL-2.0-or-later
// The explore command: the current folder handed to the shell's open.
#include "browser/explore.h"

#include "browser/navigation.h"
#include "platform/process/shell_open.h"

namespace minateru {

void ExploreCurrentFolder(const TDirectoryListBox& dirList)
{
    ShellOpen(CurrentFolder(dirList));
}

}  // namespace minateru
