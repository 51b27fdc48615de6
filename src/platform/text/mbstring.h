// SPDX-License-Identifier: GPL-2.0-or-later
// Text operations that step over multibyte characters, so that a trail byte equal
// to an ASCII delimiter (Shift-JIS 0x5C "\" or 0x7C "|") is never taken for it.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>

namespace minateru {

// Start of the last character; npos for the empty text.
std::size_t LastCharStart(std::string_view text, TCodePage cp = SystemCodePage());

// First position at or after from where the single-byte character c stands as a
// character of its own; npos when there is none.
std::size_t FindChar(std::string_view text, char c, std::size_t from = 0, TCodePage cp = SystemCodePage());

// Last position where one of the single-byte characters of chars stands as a
// character of its own; npos when there is none.
std::size_t FindLastOf(std::string_view text, std::string_view chars, TCodePage cp = SystemCodePage());

// True when the last character of text is the single-byte delimiter.
bool EndsWithDelimiter(std::string_view text, char delimiter, TCodePage cp = SystemCodePage());

// text with the delimiter appended unless its last character already is one.
std::string IncludeTrailingDelimiter(std::string_view text, char delimiter, TCodePage cp = SystemCodePage());

// ASCII case folding that leaves every byte of a multibyte character alone.
std::string LowerCaseAscii(std::string_view text, TCodePage cp = SystemCodePage());

// Equality ignoring ASCII letter case (file names, settings and registry names).
bool SameText(std::string_view a, std::string_view b, TCodePage cp = SystemCodePage());

// Ordering ignoring ASCII letter case: negative, 0 or positive.
int CompareText(std::string_view a, std::string_view b, TCodePage cp = SystemCodePage());

}  // namespace minateru
