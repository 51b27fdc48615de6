// SPDX-License-Identifier: GPL-2.0-or-later
// The window's folder operations over the folder list.
#include "browser/navigation.h"

#include "platform/text/mbstring.h"
#include "widgets/directory_list_box.h"

namespace minateru {

void ChangeFolder(TDirectoryListBox& dirList, const std::string& path)
{
    dirList.SetDirectory(path);
}

std::string CurrentFolder(const TDirectoryListBox& dirList, TCodePage cp)
{
    return IncludeTrailingDelimiter(dirList.Directory(), '/', cp);
}

}  // namespace minateru
