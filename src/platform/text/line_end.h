// SPDX-License-Identifier: GPL-2.0-or-later
// Where a line ends, as the settings and hive readers split their text: CR LF, a lone
// CR and a lone LF each end one line; and what fits in one line.
#pragma once

#include <cstddef>
#include <string_view>

namespace minateru {

// The length of the line end at pos: 2 for CR LF, 1 for a lone CR or LF, 0 for
// anything else (the end of the text included).
constexpr std::size_t LineEndLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size() || (text[pos] != '\r' && text[pos] != '\n'))
        return 0;
    return text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// True when s holds no line end and no NUL: it fits in one line of a text file and
// reads back whole.
constexpr bool FitsOnOneLine(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace minateru
