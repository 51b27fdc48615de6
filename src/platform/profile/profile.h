// SPDX-License-Identifier: GPL-2.0-or-later
// The profile functions: named values in sections of an INI text file, read and
// written one key at a time by the rules of the platform's own functions.
#pragma once

#include "platform/text/codepage.h"

#include <cstdint>
#include <string>

namespace minateru::win32 {

// Copies the value of key in section of fileName into buffer, cut to size - 1 bytes
// and ended with a NUL, and returns the bytes copied. The default (its trailing blanks
// dropped, null as "") stands in for a missing file, section or key. A null key lists
// the section's key names, a null section the section names, each ended with a NUL
// and the list with one more.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& fileName,
                                 TCodePage cp = SystemCodePage());

// Sets key in section of fileName to value, creating the file, the section and the key
// where missing and keeping every other byte. A null value deletes the key, a null key
// the whole section; all three null only flushes, which has nothing to do as every
// write is saved before it returns. Non-zero when done; zero when the file cannot be
// read or replaced, is read-only, or a name or the value could not be read back
// (an empty name, a line end inside).
int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const std::string& fileName, TCodePage cp = SystemCodePage());

}  // namespace minateru::win32
