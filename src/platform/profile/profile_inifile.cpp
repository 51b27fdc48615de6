// SPDX-License-Identifier: GPL-2.0-or-later
// TIniFile on the profile functions.
#include "platform/profile/profile_inifile.h"

#include "platform/core/errors.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_integer.h"

namespace minateru {

// Passes reads and writes straight to the profile functions with the stored path, so no values are
// cached here. Integers travel as text through ReadString and WriteString. A write that fails
// raises an exception, but the flush made on destruction drops its result.
TIniFile::~TIniFile() { UpdateFile(); }

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    char buffer[2048];
    const uint32_t n = win32::GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                               sizeof buffer, fileName_);
    return std::string(buffer, n);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const
{
    // The empty default makes a missing key fail the conversion, so it ends in defaultValue just
    // as text that is no integer does.
    return StrToIntDef(ReadString(section, key, ""), defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // A NUL would cut the value short unnoticed.
    if (value.find('\0') != std::string::npos ||
        win32::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), fileName_) == 0)
        throw EIniFileException(FormatText(Msg::IniWriteError, {fileName_}));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

// Three null arguments ask for a flush and change no value.
void TIniFile::UpdateFile() { win32::WritePrivateProfileString(nullptr, nullptr, nullptr, fileName_); }

}  // namespace minateru
