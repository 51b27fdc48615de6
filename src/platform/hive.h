// The one hive file that stands in for the registry: where it lives, what a missing
// file holds, and loading and saving it whole.
#pragma once

#include "platform/reg_file.h"

#include <string>

// The desktop key that Windows always has.
inline constexpr std::string_view kDesktopKeyPath = "HKEY_USERS\\.Default\\Control Panel\\Desktop";

// $XDG_CONFIG_HOME/minateru/registry.reg, $XDG_CONFIG_HOME defaulting to ~/.config.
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
