// SPDX-License-Identifier: GPL-2.0-or-later
// Strict UTF-8, one code point at a time: no overlong forms, no encoded surrogates,
// nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace minateru {

// The byte-order mark that may open a UTF-8 file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The code point at pos, pos moved past it; false (pos kept) where no well-formed
// sequence starts.
bool NextUtf8(std::string_view s, std::size_t& pos, char32_t& cp);

// cp, a code point of Unicode, appended in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace minateru
