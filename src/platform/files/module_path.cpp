// SPDX-License-Identifier: GPL-2.0-or-later
// The executable's path from the process's own link in /proc.
#include "platform/files/module_path.h"

#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace minateru {

namespace {

// The kernel names an executable whose file has been removed (replaced by an upgrade
// while it runs) with this suffix; the settings file still goes by its name.
constexpr std::string_view RemovedSuffix = " (deleted)";

std::string WithoutRemovedSuffix(std::string path)
{
    struct stat st;
    if (path.ends_with(RemovedSuffix) && lstat(path.c_str(), &st) != 0)
        path.resize(path.size() - RemovedSuffix.size());
    return path;
}

}  // namespace

std::string GetModuleFileName()
{
    // readlink reports no length of its own: grow the buffer until the link fits.
    for (std::size_t size = 256; size <= 65536; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<std::size_t>(n) < buffer.size())
            return WithoutRemovedSuffix(std::string(buffer.data(), static_cast<std::size_t>(n)));
    }
    return std::string();
}

}  // namespace minateru
