// SPDX-License-Identifier: GPL-2.0-or-later
// Code pages of 8-bit text: which bytes open a double-byte (or longer) character.
// The system code page on Linux is the locale's, UTF-8; Shift-JIS (932) is kept for its rules.
#pragma once

#include <cstddef>
#include <string_view>

namespace minateru {

enum class TCodePage { Utf8 = 65001, ShiftJis = 932 };

// The code page every text of the program is in.
TCodePage SystemCodePage();

// True when the byte starts a character of more than one byte.
bool IsLeadByte(TCodePage cp, unsigned char byte);

// Length in bytes of the character that starts at pos (at least 1, clipped to the text).
// Malformed sequences count one byte a character, so no byte is ever skipped unseen.
std::size_t CharLength(std::string_view text, std::size_t pos, TCodePage cp = SystemCodePage());

}  // namespace minateru
