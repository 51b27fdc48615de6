// SPDX-License-Identifier: GPL-2.0-or-later
// TIniFile: the 2048-byte read, integers, and the write error that names the file.
#include "platform/core/errors.h"
#include "platform/profile/profile_inifile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace minateru {

namespace {

// Writes small INI files into a temporary folder and goes through TIniFile to read and change
// them. Reading falls back to the caller's default, while a write that cannot be done throws and
// leaves the file's bytes as they were.
TEST(IniFile, ReadsCutValuesAndIntegers)
{
    TTempDir dir;
    const std::string file =
        dir.Write("s.ini", "[s]\r\nlong=" + std::string(3000, 'a') + "\r\nn=0x10\r\nbad=12abc\r\n");
    const TIniFile ini(file);
    // Of the 3000 letters 2047 come back, since the closing NUL takes the last byte of the 2048.
    EXPECT_EQ(ini.ReadString("s", "long", ""), std::string(2047, 'a'));
    EXPECT_EQ(ini.ReadString("s", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("s", "n", 0), 16);
    // The leading 12 is not used: text that is not wholly a number gives the default.
    EXPECT_EQ(ini.ReadInteger("s", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("s", "missing", 5), 5);
}

TEST(IniFile, WritesAndRaisesWithThePath)
{
    TTempDir dir;
    const std::string file = dir.File("s.ini");
    {
        TIniFile ini(file);
        ini.WriteInteger("s", "n", -3);
        ini.WriteString("s", "t", "text");
    }
    EXPECT_EQ(ReadFileBytes(file), "[s]\r\nn=-3\r\nt=text\r\n");

    TIniFile ini(file);
    // The length 7 keeps the NUL and what follows it in the string.
    for (const std::string& bad : {std::string("a\nb"), std::string("nul\0cut", 7)}) {
        try {
            ini.WriteString("s", "t", bad);
            ADD_FAILURE() << "no exception";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), file + " に書き込めません");
        }
    }
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_THROW(ini.WriteInteger("s", "n", 1), EIniFileException);
    EXPECT_EQ(ReadFileBytes(file), "[s]\r\nn=-3\r\nt=text\r\n");
}

}  // namespace

}  // namespace minateru
