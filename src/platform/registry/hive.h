// The one hive file that stands in for the registry: where it lives, what a missing
// file holds, and loading and saving it whole.
#pragma once

#include "platform/registry/reg_file.h"

#include <string>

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
// error holds the line and the reason.
THiveLoad LoadHive(const std::string& path, TRegHive& hive, std::string& error);

// Replaces the file atomically, making its folder when needed. False when the hive
// cannot be written or the file cannot be replaced; the old file then stays.
bool SaveHive(const std::string& path, const TRegHive& hive);

}  // namespace minateru
