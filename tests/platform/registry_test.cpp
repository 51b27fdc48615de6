// SPDX-License-Identifier: GPL-2.0-or-later
// The registry calls over a real hive file in a temporary configuration folder.
#include "platform/registry/hive.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/registry.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <sys/stat.h>

namespace minateru {

using namespace win32;

namespace {

using namespace std::string_literals;

// Drives the registry calls the way a program would and then checks the hive file itself. The
// fixture points XDG_CONFIG_HOME at a temporary folder, so the calls and the tests meet at the
// same path. A test writes hive text, opens a key, reads or sets values through the handle, and
// compares the file's bytes or its parsed form. A set may succeed while the file refuses the
// change later, at the flush or the close, so file contents are compared after RegCloseKey.
constexpr const char* kDesktop = ".Default\\control panel\\desktop";

// Members are built in the order they stand: config and hive both take their path from dir, so dir
// has to stay first.
class Registry : public ::testing::Test {
protected:
    TTempDir dir;
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path()};
    std::string hive = dir.File("minateru/registry.reg");

    // Replaces the whole file. Some tests call it again while a key is open, to play another
    // program changing the hive behind the handle.
    void WriteHive(const std::string& text)
    {
        dir.MakeDir("minateru");
        dir.Write("minateru/registry.reg", text);
    }
    // Uses EXPECT_EQ because an ASSERT can't be used in a function that returns a value. The test
    // therefore goes on after a failed open, and the caller has to close the key.
    HKEY Open(uint32_t access = KEY_ALL_ACCESS, const char* sub = kDesktop, HKEY root = HKEY_USERS)
    {
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyExA(root, sub, 0, access, &key), ERROR_SUCCESS) << sub;
        return key;
    }
    // For tests that need just the result code: an opened key is closed again here. On failure the
    // handle must still be the 0 it started with.
    int32_t OpenResult(uint32_t access, const char* sub = kDesktop, HKEY root = HKEY_USERS)
    {
        HKEY key = 0;
        const int32_t result = RegOpenKeyExA(root, sub, 0, access, &key);
        if (result == ERROR_SUCCESS)
            RegCloseKey(key);
        else
            EXPECT_EQ(key, 0u);
        return result;
    }
    static int32_t Set(HKEY key, const char* name, const std::string& text)
    {
        // The size counts the closing NUL, which c_str() supplies: "0" is stored as 2 bytes.
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const unsigned char*>(text.c_str()),
                              static_cast<uint32_t>(text.size() + 1));
    }
};

TEST_F(Registry, MissingHiveHoldsOnlyTheDesktopKey)
{
    EXPECT_EQ(HivePath(), hive);
    const HKEY key = Open();
    uint32_t type = 0, size = 0;
    // A null data pointer asks for type and size alone. The key opened without a hive file, yet it
    // holds no such value.
    EXPECT_EQ(RegQueryValueExA(key, "Wallpaper", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS, ".Default\\Software"), ERROR_FILE_NOT_FOUND);
    // The root counts as well as the path: the same subkey under another root is not found.
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS, kDesktop, HKEY_CURRENT_USER), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS, "\\.Default\\control panel\\desktop"), ERROR_BAD_PATHNAME);
    EXPECT_FALSE(std::filesystem::exists(hive)) << "opening must not write";
}

TEST_F(Registry, QueryGivesTypeSizeAndData)
{
    // The key is spelt .DEFAULT and Control Panel here but in other case in kDesktop, and the
    // query below asks for "tilewallpaper": key and value names match whatever their case.
    WriteHive("REGEDIT4\n\n[HKEY_USERS\\.DEFAULT\\Control Panel\\Desktop]\n\"TileWallpaper\"=\"1\"\n"
              "\"Count\"=dword:00000102\n");
    const HKEY key = Open(KEY_READ);
    uint32_t type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "tilewallpaper", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 2u);
    unsigned char small[1];
    uint32_t smallSize = 1;
    // One byte is too few for "1" and its NUL, so the call fails and puts the needed size, 2, into
    // smallSize.
    EXPECT_EQ(RegQueryValueExA(key, "TileWallpaper", nullptr, &type, small, &smallSize), ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, 2u);
    unsigned char data[8] = {};
    size = sizeof data;
    ASSERT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // 0x00000102 is stored low byte first: 02 01 00 00. The s suffix keeps the two zero bytes, at
    // which a plain literal would end.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "\x02\x01\0\0"s);
    EXPECT_EQ(Set(key, "TileWallpaper", "0"), ERROR_ACCESS_DENIED) << "opened for reading only";
    RegCloseKey(key);
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, WriteKeepsEveryOtherKeyAndValue)
{
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_USERS\\.Default\\Software\\Other]\r\n"
                             "\"Blob\"=hex:01,02,ff\r\n"
                             "\"Names\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                             "\r\n"
                             "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n"
                             "\"Wallpaper\"=hex(2):25,00,48,00,25,00,00,00\r\n"
                             "\"TileWallpaper\"=\"1\"\r\n"
                             "\"Flags\"=dword:0000002a\r\n";
    WriteHive(text);
    // Parsed from the text, not from the file, so it can't be touched by the writes that follow.
    const TRegHive before = ParseRegFile(text);
    const HKEY key = Open();
    ASSERT_EQ(Set(key, "TileWallpaper", "0"), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "WallpaperStyle", "2"), ERROR_SUCCESS);
    uint32_t type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "WallpaperStyle", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);

    const std::string written = ReadFileBytes(hive);
    // The file keeps its form and every line the write does not change.
    std::string expected = text;
    // 19 is the length of the old line without its line end: 15 for the quoted name, 1 for the
    // equals sign, 3 for the quoted digit.
    expected.replace(expected.find("\"TileWallpaper\"=\"1\""), 19, "\"TileWallpaper\"=\"0\"");
    // The desktop key is the last one in the file, so its new value lands at the very end, with
    // the CRLF the file already uses.
    expected += "\"WallpaperStyle\"=\"2\"\r\n";
    EXPECT_EQ(written, expected);
    TRegHive after = ParseRegFile(written);
    // An ASSERT, since the lines below index Keys and would read past the end of a shorter list.
    ASSERT_EQ(after.Keys.size(), 2u);
    EXPECT_EQ(after.Keys[0].Path, before.Keys[0].Path);
    TRegKeyEntry& desktop = after.Keys[1];
    ASSERT_EQ(desktop.Values.size(), 4u);
    EXPECT_EQ(desktop.Values[1].Data, "0\0"s);
    EXPECT_EQ(desktop.Values[3].Name, "WallpaperStyle");
    EXPECT_EQ(desktop.Values[3].Data, "2\0"s);
    // Put the old value back: the rest must be what the file held.
    desktop.Values[1].Data = "1\0"s;
    // Drops WallpaperStyle, the fourth value, so that the counts match the three values the key
    // had before.
    desktop.Values.pop_back();
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(after.Keys[k].Values.size(), before.Keys[k].Values.size());
        for (std::size_t v = 0; v < before.Keys[k].Values.size(); ++v) {
            EXPECT_EQ(after.Keys[k].Values[v].Type, before.Keys[k].Values[v].Type);
            EXPECT_EQ(after.Keys[k].Values[v].Data, before.Keys[k].Values[v].Data);
        }
    }
}

// WriteHive is not called, so the write has to make the minateru folder too.
TEST_F(Registry, FirstWriteMakesTheHiveFile)
{
    const HKEY key = Open();
    ASSERT_EQ(Set(key, "TileWallpaper", "1"), ERROR_SUCCESS);
    RegCloseKey(key);
    const TRegHive written = ParseRegFile(ReadFileBytes(hive));
    ASSERT_EQ(written.Keys.size(), 1u);
    EXPECT_EQ(written.Keys[0].Path, std::string(kDesktopKeyPath));
    EXPECT_EQ(written.Keys[0].Values.at(0).Data, "1\0"s);
}

TEST_F(Registry, ReadOnlyHiveRefusesWriteAccess)
{
    const std::string text = "REGEDIT4\n\n[HKEY_USERS\\.Default\\Control Panel\\Desktop]\n\"TileWallpaper\"=\"1\"\n";
    WriteHive(text);
    // Without the owner write bit the hive is read-only for root as well.
    ASSERT_EQ(chmod(hive.c_str(), 0444), 0);
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenResult(KEY_SET_VALUE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenResult(KEY_READ), ERROR_SUCCESS);

    // Made read-only while a key was open for writing: the write is refused.
    chmod(hive.c_str(), 0644);
    // Opened while the file was writable, so the refusal below comes from a fresh look at the mode
    // when the value is set.
    const HKEY key = Open();
    chmod(hive.c_str(), 0444);
    EXPECT_EQ(Set(key, "TileWallpaper", "0"), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_EQ(ReadFileBytes(hive), text);
}

TEST_F(Registry, MissingKeyIsNeverCreated)
{
    const std::string text = "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Sample]\n\"x\"=\"1\"\n";
    WriteHive(text);
    // A hive file without the desktop key is not treated like a missing hive, where that key does
    // open.
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS, ".default"), ERROR_SUCCESS) << "a key line makes its parents";
    EXPECT_EQ(ReadFileBytes(hive), text);

    // The key goes while it is open: the write at the close is refused, not
    // recreating it.
    WriteHive(text + "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\n");
    const HKEY key = Open();
    WriteHive(text);
    EXPECT_EQ(Set(key, "TileWallpaper", "0"), ERROR_SUCCESS);
    // The set above gave no sign of the loss. A caller that ignores the result of the close would
    // miss it.
    EXPECT_EQ(RegCloseKey(key), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadFileBytes(hive), text);
}

TEST_F(Registry, DamagedHiveFailsAndIsNeverOverwritten)
{
    const std::string good = "REGEDIT4\n\n[HKEY_USERS\\.Default\\Control Panel\\Desktop]\n\"TileWallpaper\"=\"1\"\n";
    const std::string damaged = good + "\"Broken\"=dword:xyz\n";
    WriteHive(damaged);
    EXPECT_EQ(OpenResult(KEY_ALL_ACCESS), ERROR_BADDB);
    const std::string fault = RegHiveFault();
    EXPECT_NE(fault.find(hive), std::string::npos) << fault;
    EXPECT_NE(fault.find("5 行目"), std::string::npos) << fault;

    WriteHive(good);
    // No key is opened between the repair and this call, yet the earlier fault is no longer
    // reported.
    EXPECT_EQ(RegHiveFault(), "");
    const HKEY key = Open();
    WriteHive(damaged);
    EXPECT_EQ(Set(key, "TileWallpaper", "0"), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_BADDB);
    // The failed flush does not use up the error: the close reports it again.
    EXPECT_EQ(RegCloseKey(key), ERROR_BADDB);
    EXPECT_EQ(ReadFileBytes(hive), damaged);
}

TEST_F(Registry, RelativeConfigHomeFallsBackToHome)
{
    // Overrides the fixture's absolute path for this test. HOME is absolute at first, so it is the
    // next choice.
    TEnvVar relative("XDG_CONFIG_HOME", "relative/config");
    TEnvVar home("HOME", dir.Path());
    EXPECT_EQ(HivePath(), dir.Path() + "/.config/minateru/registry.reg");
    // A relative or empty HOME counts as unset: the hive never lands in the folder
    // being browsed.
    const std::string account = getpwuid(getuid())->pw_dir;
    for (const char* value : {"relative/home", ""}) {
        home.Set(value);
        EXPECT_EQ(HivePath(), account + "/.config/minateru/registry.reg") << '"' << value << '"';
    }
}

}  // namespace

}  // namespace minateru
