// SPDX-License-Identifier: GPL-2.0-or-later
// A folder every user may write, sticky as /tmp is, and links in it that belong to
// another user, as one who plants them there leaves them. Only root may give a link
// to another user, so the tests that use these skip for anyone else.
#pragma once

#include "support/temp_dir.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

inline constexpr uid_t kOtherUser = 65534;

inline bool MayGiveFilesAway() { return geteuid() == 0; }

// dir/name with mode 1777.
inline std::string MakeSharedFolder(const TTempDir& dir, const std::string& name = "shared")
{
    const std::string folder = dir.MakeDir(name);
    chmod(folder.c_str(), 01777);
    return folder;
}

// A symbolic link at path to target, owned by another user.
inline std::string OthersLink(const std::string& target, const std::string& path)
{
    symlink(target.c_str(), path.c_str());
    lchown(path.c_str(), kOtherUser, kOtherUser);
    return path;
}

}  // namespace minateru
