// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the INI engine: any file is read key by key, and a write must
// read back as written while every other value reads as before.
#include "fuzz_support.h"
#include "platform/profile/profile.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace minateru;
using namespace minateru::win32;

namespace {
std::string Get(const char* section, const char* key, const std::string& file, uint32_t size = 4096)
{
    std::vector<char> buffer(size);
    const uint32_t n = GetPrivateProfileString(section, key, "", buffer.data(), size, file);
    if (n >= size)
        std::abort();  // the copy must leave room for its NUL
    return std::string(buffer.data(), n);
}

// A NUL-separated list as the list calls give it.
std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find('\0', start);
        items.push_back(list.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return items;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = ScratchFolder() + "/settings.ini";
    WriteScratchFile(file, Bytes(data, size));

    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::string> sections = Split(Get(nullptr, nullptr, file, 1 << 16));
    if (sections.size() > 16)
        sections.resize(16);
    for (const std::string& section : sections) {
        std::string lower = section;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (section.empty() || lower == "bookmarks")
            continue;
        for (const std::string& key : Split(Get(section.c_str(), nullptr, file, 1 << 16))) {
            if (!key.empty())
                before.emplace_back(section + '\n' + key, Get(section.c_str(), key.c_str(), file));
            if (before.size() > 64)
                break;
        }
        (void)Get(section.c_str(), "x", file, 3);  // a short buffer cuts the value
    }

    if (WritePrivateProfileString("BookMarks", "0", "/pictures/a.bmp", file)) {
        if (Get("BookMarks", "0", file) != "/pictures/a.bmp")
            std::abort();
        // A key seen twice reads as its first; the write may only touch BookMarks.
        for (const auto& [where, value] : before) {
            const std::size_t nl = where.find('\n');
            const std::string section = where.substr(0, nl), key = where.substr(nl + 1);
            if (Get(section.c_str(), key.c_str(), file) != value)
                std::abort();
        }
    }
    (void)WritePrivateProfileString("File", nullptr, nullptr, file);
    return 0;
}
