// SPDX-License-Identifier: GPL-2.0-or-later
// The integer form of profile values: whole numbers only, decimal or hexadecimal.
#include "platform/profile/profile_integer.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// Feeds a table of texts to StrToIntDef, always with 99 as the default, so that a 99 coming back
// shows the text was refused.
TEST(ProfileInteger, TakesWholeNumbersOnly)
{
    // Hexadecimal text may fill all 32 bits and is taken as two's complement, so $FFFFFFFF is -1,
    // while decimal 2147483648 is out of range. A minus before hexadecimal is accepted but has no
    // effect: -$10 gives 16. Leading spaces pass; a trailing space or a leading tab does not.
    const struct {
        const char* text;
        int32_t expected;  // 99 stands for "not taken"
    } cases[] = {
        {"2", 2},           {"0x2", 2},          {"0X2", 2},           {"$2", 2},
        {"x2", 2},          {"X1f", 31},         {"   12", 12},        {"+7", 7},
        {"-1", -1},         {"007", 7},          {"0", 0},             {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},              {"$FFFFFFFF", -1},    {"0x80000000", INT32_MIN},
        {"-$10", 16},       {"0x000000010", 16}, {"", 99},             {"abc", 99},
        {"2x", 99},         {"12abc", 99},       {"12 ", 99},          {"2147483648", 99},
        {"-2147483649", 99}, {"$100000000", 99}, {"0x", 99},           {"$", 99},
        {"+", 99},          {"--1", 99},         {"+-1", 99},          {"- 1", 99},
        {"\t1", 99},        {"1.5", 99},         {"0x-1", 99},         {"99999999999999999999", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntDef(c.text, 99), c.expected) << '"' << c.text << '"';
}

}  // namespace

}  // namespace minateru
