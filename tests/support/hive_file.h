// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's registry hive of a test, in the test's configuration folder:
// written whole, or removed so that the default hive applies.
#pragma once

#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/registry/hive.h"

#include <filesystem>
#include <string>

namespace minateru {

// The desktop key's section line of a hive file.
inline std::string DesktopSection() { return "[" + std::string(kDesktopKeyPath) + "]\r\n"; }

inline void RemoveHive()
{
    std::error_code error;
    std::filesystem::remove(HivePath(), error);
}

// The desktop key with the given value lines; without the key, a hive that lacks it.
inline void WriteHive(const std::string& valueLines, bool withKey = true)
{
    std::filesystem::create_directories(std::filesystem::path(HivePath()).parent_path());
    std::string text = "REGEDIT4\r\n\r\n";
    text += withKey ? DesktopSection() : "[HKEY_USERS\\.Default\\Other]\r\n";
    text += valueLines + "\r\n";
    SaveFileSafely(HivePath(), text);
}

}  // namespace minateru
