// SPDX-License-Identifier: GPL-2.0-or-later
// Integer conversion of profile values.
#include "platform/profile/profile_integer.h"

#include "platform/text/hex_digit.h"

namespace minateru {

// Parses in one pass: spaces, one sign, a prefix that picks the base, then digits gathered in 64
// bits, so the range check after each digit comes before anything can wrap. value is set just
// before a true return; StrToIntDef relies on this and reads it only then.
bool TryStrToInt(std::string_view text, int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    std::string_view rest = text.substr(i);
    bool hex = false;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        hex = true;
        rest.remove_prefix(1);
    }
    // A lone sign or prefix, such as "-" or "0x", has no digits and is refused.
    if (rest.empty())
        return false;

    if (hex) {
        uint64_t pattern = 0;
        for (char c : rest) {
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            pattern = pattern * 16 + static_cast<uint64_t>(d);
            if (pattern > 0xFFFFFFFFu)
                return false;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
        return true;
    }
    // The magnitude may reach 2^31 only for a negative value.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        if (magnitude > limit)
            return false;
    }
    // Negating as unsigned reaches the minimum without signed overflow: for "-2147483648", 0 -
    // 0x80000000 is 0x80000000, which converts to -2147483648.
    value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

int32_t StrToIntDef(std::string_view text, int32_t defaultValue)
{
    int32_t value;
    return TryStrToInt(text, value) ? value : defaultValue;
}

}  // namespace minateru
