// Where a line ends, as the settings and hive readers split their text: CR LF, a lone
// CR and a lone LF each end one line.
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

}  // namespace minateru
