// SPDX-License-Identifier: GPL-2.0-or-later
// File-system search patterns and masks.
#include "platform/text/name_match.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// Asks MatchesPattern whether a pattern covers a whole name and SplitMask to cut a semicolon list
// into patterns. The first test goes through a table of names, patterns and answers; the others
// make single calls. The tests share no state, so each can run alone.
TEST(NameMatch, PatternsMatchWholeNamesIgnoringCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.bmp", "*.bmp", true},
        {"PHOTO.BMP", "*.bmp", true},
        {"a.bmpx", "*.bmp", false},
        {"bmp", "*.bmp", false},
        {"a.jpg", "*jpg", true},
        {"xjpg", "*jpg", true},
        {"b.xjpg", "*jpg", true},
        {"a.jpeg", "*jpg", false},
        {"noext", "*.*", true},  // as the file system's search, "*.*" is every name
        {"a.b.c", "*.*", true},
        {"readme", "readme.*", true},
        {"a.bmp", "a.bmp", true},
        {"A.BMP", "a.bmp", true},
        {"ab.bmp", "?.bmp", false},
        {"a.bmp", "?.bmp", true},
        {"\xE3\x81\x82.bmp", "?.bmp", true},  // one UTF-8 character
        {"\xC3\x89.bmp", "\xC3\xA9.bmp", false},  // only ASCII letters fold
        {"", "*", true},
        {"abc", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(NameMatch, QuestionMarkTakesAShiftJisCharacterWhole)
{
    // 表 is 0x95 0x5C in Shift-JIS: one character, not two bytes.
    EXPECT_TRUE(MatchesPattern("\x95\x5C.bmp", "?.bmp", TCodePage::ShiftJis));
    EXPECT_FALSE(MatchesPattern("\x95\x5C.bmp", "??.bmp", TCodePage::ShiftJis));
    // Read as UTF-8, the same two bytes do not form one character, so each takes a question mark
    // of its own.
    EXPECT_TRUE(MatchesPattern("\x95\x5C.bmp", "??.bmp", TCodePage::Utf8));
}

TEST(NameMatch, ManyStarsOnALongNameEndQuickly)
{
    // Nine stars and no final b: a matcher that tried every way to share out 5000 letters would
    // practically never finish. Nothing here measures time, so such a matcher shows as a hang.
    const std::string name(5000, 'a');
    EXPECT_FALSE(MatchesPattern(name, "*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(MatchesPattern(name + "b", "*a*a*a*a*a*a*a*a*b"));
}

TEST(NameMatch, MasksSplitAtSemicolons)
{
    EXPECT_EQ(SplitMask("*.bmp;*.jpeg;*.jpg"), (std::vector<std::string>{"*.bmp", "*.jpeg", "*.jpg"}));
    EXPECT_EQ(SplitMask("a.bmp"), (std::vector<std::string>{"a.bmp"}));
    // Empty pieces are dropped: of the four pieces here, three are empty.
    EXPECT_EQ(SplitMask(";*.bmp;;"), (std::vector<std::string>{"*.bmp"}));
    EXPECT_TRUE(SplitMask("").empty());
}

}  // namespace

}  // namespace minateru
