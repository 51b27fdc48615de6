// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop key HKEY_USERS\.Default\control panel\desktop, opened for full access
// and never created, and the string values read and written through it.
#pragma once

#include "platform/registry/registry.h"

#include <string>
#include <utility>

namespace minateru {

// An open desktop key, or not opened; closed when it goes out of scope on every path.
class TDesktopKey {
public:
    TDesktopKey() = default;
    explicit TDesktopKey(win32::HKEY handle) : handle_(handle) {}
    ~TDesktopKey();
    TDesktopKey(TDesktopKey&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    TDesktopKey& operator=(TDesktopKey&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
    TDesktopKey(const TDesktopKey&) = delete;

    bool Opened() const { return handle_ != 0; }
    win32::HKEY Handle() const { return handle_; }

private:
    win32::HKEY handle_ = 0;
};

// Not opened when the key is missing, the access is refused or the hive file cannot
// be read (a damaged one, say): all silent, and the file left as it is. Why the file
// cannot be read is logged under minateru.backends and put in fault when asked for
// ("" otherwise).
TDesktopKey OpenDesktopKey(uint32_t access = win32::KEY_ALL_ACCESS, std::string* fault = nullptr);

// "" when the value is missing or empty; ERegistryException when it cannot be read
// or is not a string type. Expandable strings come back unexpanded.
std::string ReadStringValue(const TDesktopKey& key, const std::string& name);

// REG_SZ, the text's bytes and one NUL; ERegistryException when refused.
void WriteStringValue(const TDesktopKey& key, const std::string& name, const std::string& text);

// Puts the values written through the key into the hive file, all in one write;
// when that fails, ERegistryException "setting <firstName> failed", naming the
// first value written, as none of them is stored.
void CommitValues(const TDesktopKey& key, const std::string& firstName);

}  // namespace minateru
