// SPDX-License-Identifier: GPL-2.0-or-later
// 8-bit names through Qt's texts: every byte string comes back as it went in, and
// UTF-8 is read as its characters.
#include "widgets/byte_text.h"

#include <gtest/gtest.h>

namespace minateru {

TEST(ByteText, EveryByteStringComesBackWhole)
{
    const std::string cases[] = {
        "",
        "/home/user/pictures/sea.bmp",
        "/home/\xE5\xA3\x81\xE7\xB4\x99/ミナテル.bmp",  // UTF-8
        "/home/\xC9\xDA\xBB\xE6/a.bmp",                 // EUC-JP
        "/pics/\x95\x5C/\x83\x7C.jpg",                  // Shift-JIS
        "\xFF\xFE\x80",                                 // no lead byte
        "\xE5\xA3",                                     // cut sequence
        "\xC0\xAF",                                     // overlong "/"
        "\xED\xA0\x80",                                 // an encoded surrogate
        "\xF4\x90\x80\x80",                             // past U+10FFFF
        "\xF0\x9F\x96\xBC x",                           // outside the basic plane
        std::string("a\0b", 3),
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(TextToBytes(BytesToText(bytes)), bytes) << bytes;
}

TEST(ByteText, Utf8IsReadAsItsCharacters)
{
    EXPECT_EQ(BytesToText("/壁紙/\xF0\x9F\x96\xBC"), QString::fromUtf8("/壁紙/\xF0\x9F\x96\xBC"));
    EXPECT_EQ(TextToBytes(QStringLiteral("ミナテル.bmp")), "ミナテル.bmp");
    // An escaped byte is one character of the text, so an edit keeps its neighbours.
    EXPECT_EQ(BytesToText("a\xFF" "b").size(), 3);
}

}  // namespace minateru
