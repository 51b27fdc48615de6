// SPDX-License-Identifier: GPL-2.0-or-later
// The program's data folder in place of the Windows directory.
// Made on first use, as Windows always has its directory.
#include "platform/files/system_directory.h"

#include "platform/files/user_folders.h"

#include <cstring>
#include <string>

namespace minateru::win32 {

uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size)
{
    const std::string folder = ProgramDataFolder();
    const auto length = static_cast<uint32_t>(folder.size());
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return length;
}

}  // namespace minateru::win32
