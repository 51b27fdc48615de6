// SPDX-License-Identifier: GPL-2.0-or-later
// The rule the kernel keeps for folders that every user shares (/tmp): there a link or
// file planted by another user is neither followed nor written through. The program
// keeps it itself, so it holds where the kernel's protections are turned off.
#pragma once

#include <string>
#include <sys/stat.h>

namespace minateru {

// False when folder is sticky and writable by every user, and entry belongs neither to
// the process's user nor to the folder's owner.
bool SharedFolderAllows(const struct stat& folder, const struct stat& entry);

// The path with every symbolic link in it followed as the kernel follows them; false
// with errno EACCES at a link that SharedFolderAllows refuses, ELOOP after 40 links.
// A part that is missing, not a folder or not readable ends the walk: the rest is
// kept as written, for the call that uses the path to fail on as the kernel decides.
// So only that rest can hold a link, and the result's last part is a link only when
// one was made there since.
bool FollowLinksSafely(const std::string& path, std::string& resolved);

}  // namespace minateru
