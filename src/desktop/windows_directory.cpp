// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows directory and the default destination.
#include "desktop/windows_directory.h"

#include "platform/text/mbstring.h"
#include "platform/files/system_directory.h"

#include <algorithm>
#include <vector>

namespace minateru {

using namespace win32;

std::string WindowsDirectory()
{
    std::vector<char> buffer(261, '\0');
    uint32_t length = GetWindowsDirectoryA(buffer.data(), 261);
    // A longer folder would come back cut short, which names another folder.
    if (length >= buffer.size()) {
        buffer.assign(length, '\0');
        length = GetWindowsDirectoryA(buffer.data(), length);
    }
    std::string folder(buffer.data(), std::min<std::size_t>(length, buffer.size()));
    folder = folder.substr(0, folder.find('\0'));
    return IncludeTrailingDelimiter(folder, '/');
}

std::string DefaultDestination() { return WindowsDirectory() + "ミナテル.bmp"; }

}  // namespace minateru
