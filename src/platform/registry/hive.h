// SPDX-License-Identifier: GPL-2.0-or-later
// The one hive file that stands in for the registry: where it lives, what a missing
// file holds, loading it (parsed once for as long as its bytes stay the same) and
// changing values in it with one safe write.
#pragma once

#include "platform/registry/reg_file.h"

#include <memory>
#include <string>
#include <vector>

namespace minateru {

// The desktop key that Windows always has, under its root and as a sub-key of
// HKEY_USERS; the sub-key's text is NUL-terminated, being the literal's tail.
inline constexpr std::string_view kDesktopKeyPath = "HKEY_USERS\\.Default\\Control Panel\\Desktop";
inline constexpr std::string_view kDesktopSubKey = kDesktopKeyPath.substr(sizeof "HKEY_USERS\\" - 1);

// registry.reg in the program's configuration folder.
std::string HivePath();

// What a missing hive file reads as: the desktop key with no values.
TRegHive DefaultHive();

enum class THiveLoad { Loaded, Default, Unreadable, Damaged };

// Loads the hive at path; a missing file gives the default hive. On Damaged,
// error holds the line and the reason. The file is read every time but parsed only
// when its bytes differ from the last ones loaded or written.
THiveLoad LoadHive(const std::string& path, std::shared_ptr<const TRegHive>& hive, std::string& error);
THiveLoad LoadHive(const std::string& path, TRegHive& hive, std::string& error);

enum class THiveWrite { Written, Unreadable, Damaged, KeyDeleted, Refused };

// Sets the values under the file's lock in one safe write, read afresh so that
// changes made meanwhile stay, every line it does not change kept; makes the
// file's folder when needed. Every edit's key must exist (KeyDeleted otherwise).
// On Written, hive holds the hive as written.
THiveWrite WriteHiveValues(const std::string& path, const std::vector<TRegValueEdit>& edits,
                           std::shared_ptr<const TRegHive>& hive);

}  // namespace minateru
