// SPDX-License-Identifier: GPL-2.0-or-later
// 32-bit signed arithmetic as the platform computes it: products wrap at 32 bits,
// division truncates toward zero, and a zero divisor raises the platform error
// instead of reaching the processor.
#pragma once

#include "platform/core/errors.h"

#include <cstdint>
#include <string>

namespace minateru {

inline int32_t Mul32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t Div32(int32_t a, int32_t b)
{
    if (b == 0)
        throw EDivByZero(std::string(Msg::DivByZero));
    if (b == -1)  // INT32_MIN div -1 wraps instead of trapping
        return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
    return a / b;
}

inline double DivFloat(double a, double b)
{
    if (b == 0.0)
        throw EZeroDivide(std::string(Msg::ZeroDivide));
    return a / b;
}

}  // namespace minateru
