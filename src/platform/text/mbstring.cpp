// SPDX-License-Identifier: GPL-2.0-or-later
// Multibyte-aware text operations.
#include "platform/text/mbstring.h"

namespace minateru {

// Walks text from its start in steps of CharLength, since a byte in the middle of Shift-JIS text
// does not tell whether it is a trail byte. Searches and case folding act only where the step is
// one byte long. Comparison folds both sides first, and the delimiter functions rest on
// LastCharStart.
std::size_t LastCharStart(std::string_view text, TCodePage cp)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i, cp))
        last = i;
    return last;
}

std::size_t FindChar(std::string_view text, char c, std::size_t from, TCodePage cp)
{
    // The walk starts at 0 even for a later from: with from at 1 in the Shift-JIS bytes 83 5C, the
    // 5C is stepped over, not found as a backslash.
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i, cp))
        if (i >= from && text[i] == c && CharLength(text, i, cp) == 1)
            return i;
    return std::string_view::npos;
}

std::size_t FindLastOf(std::string_view text, std::string_view chars, TCodePage cp)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = CharLength(text, i, cp);
        if (len == 1 && chars.find(text[i]) != std::string_view::npos)
            found = i;
        i += len;
    }
    return found;
}

bool EndsWithDelimiter(std::string_view text, char delimiter, TCodePage cp)
{
    const std::size_t last = LastCharStart(text, cp);
    return last != std::string_view::npos && last + 1 == text.size() && text[last] == delimiter;
}

std::string IncludeTrailingDelimiter(std::string_view text, char delimiter, TCodePage cp)
{
    std::string result(text);
    if (!EndsWithDelimiter(text, delimiter, cp))
        result += delimiter;
    return result;
}

std::string LowerCaseAscii(std::string_view text, TCodePage cp)
{
    std::string result(text);
    for (std::size_t i = 0; i < result.size();) {
        const std::size_t len = CharLength(result, i, cp);
        if (len == 1 && result[i] >= 'A' && result[i] <= 'Z')
            result[i] = static_cast<char>(result[i] - 'A' + 'a');
        i += len;
    }
    return result;
}

bool SameText(std::string_view a, std::string_view b, TCodePage cp)
{
    // Folding keeps the length, so texts of unequal size are settled without it.
    return a.size() == b.size() && CompareText(a, b, cp) == 0;
}

int CompareText(std::string_view a, std::string_view b, TCodePage cp)
{
    const std::string la = LowerCaseAscii(a, cp), lb = LowerCaseAscii(b, cp);
    // Bytes compare as unsigned, after folding to lower case, so "a_" comes before "AB": 5F is
    // less than 62.
    const int c = la.compare(lb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace minateru
