// SPDX-License-Identifier: GPL-2.0-or-later
// Multibyte-aware text operations on UTF-8 and Shift-JIS text.
#include "platform/text/codepage.h"
#include "platform/text/mbstring.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// Checks that text operations step through whole characters of the given code page, so a trail
// byte that looks like a delimiter or a letter is not taken for one. The sample characters are
// chosen for such trail bytes, and several tests read them beside real delimiters. The same bytes
// can give another answer under another code page, so the caller must pass the right one.
const std::string kHyo = "\x95\x5C";    // Shift-JIS 表: trail byte is "\"
const std::string kPo = "\x83\x7C";     // Shift-JIS ポ: trail byte is "|"
const std::string kUtf8A = "\xE3\x81\x82";  // UTF-8 あ

TEST(CodePage, LeadBytes)
{
    // These four values are the edges of the two lead byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC.
    EXPECT_TRUE(IsLeadByte(TCodePage::ShiftJis, 0x81));
    EXPECT_TRUE(IsLeadByte(TCodePage::ShiftJis, 0x9F));
    EXPECT_TRUE(IsLeadByte(TCodePage::ShiftJis, 0xE0));
    EXPECT_TRUE(IsLeadByte(TCodePage::ShiftJis, 0xFC));
    EXPECT_FALSE(IsLeadByte(TCodePage::ShiftJis, 0xA0));  // half-width katakana
    EXPECT_FALSE(IsLeadByte(TCodePage::ShiftJis, 0x5C));
    EXPECT_TRUE(IsLeadByte(TCodePage::Utf8, 0xE3));
    EXPECT_FALSE(IsLeadByte(TCodePage::Utf8, 0x81));  // a continuation byte
    EXPECT_FALSE(IsLeadByte(TCodePage::Utf8, 0xC0));  // never valid
}

TEST(CodePage, CharLengthCountsMalformedBytesSingly)
{
    EXPECT_EQ(CharLength(kUtf8A, 0, TCodePage::Utf8), 3u);
    EXPECT_EQ(CharLength("\xE3\x81", 0, TCodePage::Utf8), 1u);   // cut short
    // 0x41 cannot continue the sequence, so only 0xE3 is stepped over and the next character
    // starts at 0x41.
    EXPECT_EQ(CharLength("\xE3\x41\x42", 0, TCodePage::Utf8), 1u);  // bad continuation
    EXPECT_EQ(CharLength(kHyo, 0, TCodePage::ShiftJis), 2u);
    EXPECT_EQ(CharLength("\x95", 0, TCodePage::ShiftJis), 1u);  // lone lead byte at the end
}

TEST(MbString, DelimiterRulesStepOverTrailBytes)
{
    // The third text ends in the byte 0x5C, but as the second half of a character, so a backslash
    // must still be added.
    struct Case {
        std::string text;
        TCodePage cp;
        bool endsWithBackslash;
    } cases[] = {
        {"C:\\WINDOWS", TCodePage::ShiftJis, false},
        {"D:\\", TCodePage::ShiftJis, true},
        {"C:\\" + kHyo, TCodePage::ShiftJis, false},
        {"C:\\" + kHyo + "\\", TCodePage::ShiftJis, true},
        {"", TCodePage::ShiftJis, false},
        {"a\\", TCodePage::Utf8, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EndsWithDelimiter(c.text, '\\', c.cp), c.endsWithBackslash) << c.text;
        const std::string with = IncludeTrailingDelimiter(c.text, '\\', c.cp);
        EXPECT_EQ(with, c.endsWithBackslash ? c.text : c.text + "\\") << c.text;
    }
    EXPECT_EQ(IncludeTrailingDelimiter("/home/u", '/'), "/home/u/");
    EXPECT_EQ(IncludeTrailingDelimiter("/", '/'), "/");
}

TEST(MbString, FindCharAndLastOf)
{
    const std::string filter = "a" + kPo + "|b|c";
    // The bytes are a, 0x83, 0x7C, "|", b, "|", c. Shift-JIS takes offsets 1 and 2 as one
    // character and finds the bar at 3.
    EXPECT_EQ(FindChar(filter, '|', 0, TCodePage::ShiftJis), 3u);
    EXPECT_EQ(FindChar(filter, '|', 0, TCodePage::Utf8), 2u);  // same bytes read as UTF-8
    EXPECT_EQ(FindChar(filter, '|', 4, TCodePage::ShiftJis), 5u);
    EXPECT_EQ(FindChar("abc", '|'), std::string::npos);

    const std::string path = "C:\\pics\\" + kHyo;
    // The last byte, at offset 9, is also 0x5C, but it belongs to the character starting at 8, so
    // the delimiter at 7 is the answer.
    EXPECT_EQ(FindLastOf(path, "\\:", TCodePage::ShiftJis), 7u);
    EXPECT_EQ(FindLastOf("C:x", "\\:", TCodePage::ShiftJis), 1u);
    EXPECT_EQ(FindLastOf("abc", "\\:"), std::string::npos);
    EXPECT_EQ(LastCharStart("a" + kUtf8A, TCodePage::Utf8), 1u);
    EXPECT_EQ(LastCharStart("", TCodePage::Utf8), std::string::npos);
}

TEST(MbString, CaseFoldingLeavesMultibyteBytesAlone)
{
    // 0x83 0x41 is a Shift-JIS character whose trail byte is "A".
    const std::string sjis = "\x83\x41" "B";
    // The literals are split because B and b are hex digits and would otherwise be read as part of
    // the \x41 escape.
    EXPECT_EQ(LowerCaseAscii(sjis, TCodePage::ShiftJis), "\x83\x41" "b");
    // Folding byte by byte would turn 0x41 into 0x61 and make two different characters equal.
    EXPECT_FALSE(SameText("\x83\x41", "\x83\x61", TCodePage::ShiftJis));
    EXPECT_TRUE(SameText("PHOTO.JPG", "photo.jpg"));
    EXPECT_FALSE(SameText("photo.jpg", "photo.jpeg"));
    EXPECT_LT(CompareText("apple", "Banana"), 0);
    EXPECT_EQ(CompareText("ABC", "abc"), 0);
}

}  // namespace

}  // namespace minateru
