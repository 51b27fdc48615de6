// SPDX-License-Identifier: GPL-2.0-or-later
// The registry calls the program makes, in the shape of the Windows API, served by
// the hive file: open a key for an access, query and set a value, close.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace minateru {

// Value types, as the hive file stores them too.
enum : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// The calls in the shape of the old platform's API, for the code that the
// program's rules describe with them.
namespace win32 {

using HKEY = std::uintptr_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_BAD_PATHNAME = 161;
inline constexpr int32_t ERROR_MORE_DATA = 234;
inline constexpr int32_t ERROR_BADDB = 1009;
inline constexpr int32_t ERROR_KEY_DELETED = 1018;

// ERROR_FILE_NOT_FOUND for a missing key (never created), ERROR_ACCESS_DENIED when
// a write right is asked of a read-only hive file, ERROR_BADDB for a damaged one.
int32_t RegOpenKeyExA(HKEY root, const char* subKey, uint32_t options, uint32_t samDesired, HKEY* result);

// Without data: the type and the size. With data: the data when *cbData is large
// enough, else ERROR_MORE_DATA and the size. ERROR_FILE_NOT_FOUND for a missing value.
int32_t RegQueryValueExA(HKEY key, const char* valueName, uint32_t* reserved, uint32_t* type,
                         unsigned char* data, uint32_t* cbData);

// Sets the value in the key; it reaches the hive file with the key's other values
// when the key is flushed or closed. ERROR_ACCESS_DENIED for a read-only hive file
// or a value the file cannot hold.
int32_t RegSetValueExA(HKEY key, const char* valueName, uint32_t reserved, uint32_t type,
                       const unsigned char* data, uint32_t cbData);

// Writes the values set through the key into the hive file in one safe write,
// keeping every other line of it. ERROR_KEY_DELETED when the key went meanwhile,
// ERROR_BADDB for a damaged file, ERROR_ACCESS_DENIED when it cannot be written;
// the values then stay set in the key.
int32_t RegFlushKey(HKEY key);

// Flushes the key and closes it, also when the flush fails; returns the flush's result.
int32_t RegCloseKey(HKEY key);

}  // namespace win32

// Why the hive file cannot be read ("" when it can): the file, the line, the fault.
std::string RegHiveFault();

inline constexpr std::string_view kHiveDamagedMessage = "レジストリ ファイル %s は壊れています (%s)";

}  // namespace minateru
