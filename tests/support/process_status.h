// SPDX-License-Identifier: GPL-2.0-or-later
// A number of this process's /proc/self/status, for tests and benches that measure
// memory: "VmRSS", "VmHWM", "RssAnon" in KiB, "Threads" a count.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace minateru {

// -1 when the field is not there.
inline long ProcessStatus(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.size() > field.size() && line.starts_with(field) && line[field.size()] == ':')
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

}  // namespace minateru
