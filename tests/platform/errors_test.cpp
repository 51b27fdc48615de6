// SPDX-License-Identifier: GPL-2.0-or-later
// Platform arithmetic errors and message formatting.
#include "platform/core/arith.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <new>

namespace minateru {

namespace {

// Checks the platform's arithmetic, the text given for a caught exception and the filling of
// message patterns, comparing each result with a fixed value.
TEST(Arith, DivisionTruncatesAndRaisesOnZero)
{
    EXPECT_EQ(Div32(7, 2), 3);
    EXPECT_EQ(Div32(-7, 2), -3);
    // The true quotient, 2147483648, does not fit in 32 bits and would be undefined in plain C++;
    // here it wraps back to INT32_MIN.
    EXPECT_EQ(Div32(INT32_MIN, -1), INT32_MIN);
    try {
        Div32(1, 0);
        FAIL();
    } catch (const EDivByZero& e) {
        EXPECT_EQ(e.Message(), "ゼロによる除算");
    }
    EXPECT_THROW(DivFloat(1.0, 0.0), EZeroDivide);
    EXPECT_EQ(Mul32(65536, 65536), 0);  // wraps at 32 bits
}

TEST(ErrorText, TheMessageOrThePlatformsOutOfMemoryText)
{
    EXPECT_EQ(ErrorText(EJPEG(FormatInt(Msg::JPEGError, 53))), "JPEG エラー #53");
    EXPECT_EQ(ErrorText(std::runtime_error("plain")), "plain");
    EXPECT_EQ(ErrorText(std::bad_alloc()), "メモリが不足しています");
    EXPECT_EQ(ErrorText(std::bad_array_new_length()), "メモリが不足しています");
}

TEST(Format, Patterns)
{
    EXPECT_EQ(FormatText(Msg::FCreateError, {"/x/y.bmp"}), "ファイル /x/y.bmp を作成できません");
    EXPECT_EQ(FormatInt("線形補完処理中 %d %%", 50), "線形補完処理中 50 %");
    EXPECT_EQ(FormatInt(Msg::JPEGError, 42), "JPEG エラー #42");
    // A placeholder with no argument left stays in the text as it is.
    EXPECT_EQ(FormatText("%s  %s", {"a"}), "a  %s");
}

}  // namespace

}  // namespace minateru
