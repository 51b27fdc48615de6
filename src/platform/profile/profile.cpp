// SPDX-License-Identifier: GPL-2.0-or-later
// The profile functions on the settings document: each call reads the file, and a
// write changes its one key and replaces the file safely.
#include "platform/profile/profile.h"

#include "platform/profile/profile_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace minateru::win32 {

namespace {

uint32_t CopyOut(std::string_view value, char* buffer, uint32_t size)
{
    if (size == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<uint32_t>(n);
}

// Names each ended with a NUL, the list with another; a list that does not fit is
// cut and still ends with two NULs, and size - 2 is returned.
uint32_t CopyList(const std::vector<std::string>& names, char* buffer, uint32_t size)
{
    std::string list;
    for (const auto& name : names) {
        list.append(name);
        list += '\0';
    }
    if (size == 0)
        return 0;
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size >= 2)
            buffer[1] = '\0';
        return static_cast<uint32_t>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& fileName, TCodePage cp)
{
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);

    const auto document = LoadProfile(fileName, cp);
    if (!section)
        return CopyList(document->SectionNames(), buffer, size);
    if (!key)
        return CopyList(document->KeyNames(section), buffer, size);
    const std::optional<std::string> value = document->Value(section, key);
    return CopyOut(value ? std::string_view(*value) : fallback, buffer, size);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const std::string& fileName, TCodePage cp)
{
    if (!section)
        return !key && !value && !fileName.empty() ? 1 : 0;
    return UpdateProfile(fileName,
                         [&](TProfileDocument& document) {
                             if (!key)
                                 return document.DeleteSection(section);
                             if (!value)
                                 return document.DeleteKey(section, key);
                             return document.SetValue(section, key, value);
                         },
                         cp)
               ? 1
               : 0;
}

}  // namespace minateru::win32
