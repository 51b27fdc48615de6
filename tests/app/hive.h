// The desktop's registry hive of the window tests, in the test's configuration
// folder: written whole, or removed so that the default hive applies.
#pragma once

#include "platform/files/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string HivePath()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/minateru/registry.reg";
}

inline void RemoveHive()
{
    std::error_code error;
    std::filesystem::remove(HivePath(), error);
}

// The desktop key with the given value lines; without lines, a hive that lacks it.
inline void WriteHive(const std::string& valueLines, bool withKey = true)
{
    std::filesystem::create_directories(std::filesystem::path(HivePath()).parent_path());
    std::string text = "REGEDIT4\r\n\r\n";
    text += withKey ? "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n" : "[HKEY_USERS\\.Default\\Other]\r\n";
    text += valueLines + "\r\n";
    SaveFileAtomically(HivePath(), text);
}
