// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop key and its string values, on the registry calls alone.
#include "desktop/desktop_key.h"

#include "backends/log.h"
#include "platform/core/errors.h"
#include "platform/registry/hive.h"

#include <vector>

namespace minateru {

using namespace win32;

TDesktopKey::~TDesktopKey()
{
    // A key that never opened or was moved from holds 0 and has nothing to close.
    if (handle_ != 0)
        RegCloseKey(handle_);
}

TDesktopKey OpenDesktopKey(uint32_t access, std::string* fault)
{
    // Cleared first, so a string used for an earlier call keeps no old reason.
    if (fault)
        fault->clear();
    HKEY handle = 0;
    const int32_t result = RegOpenKeyExA(HKEY_USERS, kDesktopSubKey.data(), 0, access, &handle);
    if (result == ERROR_SUCCESS)
        return TDesktopKey(handle);
    // A refused access is the rules' silent case too, but only a file that cannot be
    // read has a reason worth telling.
    if (result == ERROR_BADDB || result == ERROR_ACCESS_DENIED) {
        // An empty reason means the refusal had nothing to do with reading the file, and it stays
        // silent.
        const std::string why = RegHiveFault();
        if (!why.empty()) {
            qCInfo(lcBackends).noquote() << "desktop values not opened:" << LogText(why);
            if (fault)
                *fault = why;
        }
    }
    return TDesktopKey();
}

std::string ReadStringValue(const TDesktopKey& key, const std::string& name)
{
    uint32_t type = 0;
    uint32_t size = 0;
    // The first query passes no buffer and only asks for the size. An empty value returns here,
    // before its type is looked at.
    if (RegQueryValueExA(key.Handle(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::vector<unsigned char> buffer(size);
    if (RegQueryValueExA(key.Handle(), name.c_str(), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        throw ERegistryException(FormatText(Msg::RegGetFailed, {name}));
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(FormatText(Msg::RegInvalidType, {name}));
    // The second query sets size to the bytes it delivered. The text ends at the first NUL, so the
    // stored bytes of "2" and its NUL give "2"; without a NUL it is kept whole.
    const std::string text(buffer.begin(), buffer.begin() + size);
    return text.substr(0, text.find('\0'));
}

void WriteStringValue(const TDesktopKey& key, const std::string& name, const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    // The size counts the closing NUL, so "1" is stored as two bytes.
    if (RegSetValueExA(key.Handle(), name.c_str(), 0, REG_SZ, bytes, static_cast<uint32_t>(text.size() + 1)) !=
        ERROR_SUCCESS)
        throw ERegistryException(FormatText(Msg::RegSetFailed, {name}));
}

void CommitValues(const TDesktopKey& key, const std::string& firstName)
{
    // One flush covers all values set through the key, so a failure cannot be tied to a single
    // one; firstName serves only the message.
    if (RegFlushKey(key.Handle()) != ERROR_SUCCESS)
        throw ERegistryException(FormatText(Msg::RegSetFailed, {firstName}));
}

}  // namespace minateru
