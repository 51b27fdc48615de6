// SPDX-License-Identifier: GPL-2.0-or-later
// The integer form of a profile value: decimal, or hexadecimal after "$", "x" or "0x",
// taken whole or not at all.
#pragma once

#include <cstdint>
#include <string_view>

namespace minateru {

// Leading spaces, one sign, then decimal digits in the 32-bit signed range or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern
// (the sign does not apply to them). The digits must run to the end of the text.
bool TryStrToInt(std::string_view text, int32_t& value);

// TryStrToInt's value, or defaultValue for any text it does not take.
int32_t StrToIntDef(std::string_view text, int32_t defaultValue);

}  // namespace minateru
