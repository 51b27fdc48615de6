// SPDX-License-Identifier: GPL-2.0-or-later
// Hive texts found by fuzzing: a run of hex digits where one byte belongs
// overflowed the reader's arithmetic before it was refused.
#include "platform/registry/reg_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace minateru {

TEST(RegFileFault, LongHexDigitRunIsRefusedOnItsLine)
{
    EXPECT_THROW((void)ParseRegFile(ReadFileBytes(TestDataDir() + "/hive-long-hex-byte.reg")), ERegFileError);
    const std::string head = "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default]\r\n";
    for (const char* data : {"hex:0102030405060708090a0b0c0d0e0f", "hex(2):41,ffffffffffffffffffff", "hex:123"}) {
        try {
            (void)ParseRegFile(head + "\"v\"=" + data + "\r\n");
            ADD_FAILURE() << data << " was read";
        } catch (const ERegFileError& e) {
            EXPECT_EQ(e.Line(), 4) << data;
        }
    }
}

}  // namespace minateru
