// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-16 text and the code page: the files that hold UTF-16 (a settings file or a
// hive with a byte-order mark) are read and written back through these.
// Text that has no form on the other side is refused, never patched up.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>

namespace minateru {

enum class TUtf16Order { Little, Big };

// The byte-order marks that open a UTF-16 file.
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE", kUtf16BeBom = "\xFE\xFF";

// False for an odd byte count, a lone surrogate or a character the code page lacks.
bool Utf16ToCodePage(std::string_view utf16, TUtf16Order order, std::string& text, TCodePage cp = SystemCodePage());

// False for bytes that are no character of the code page.
bool CodePageToUtf16(std::string_view text, TUtf16Order order, std::string& utf16, TCodePage cp = SystemCodePage());

}  // namespace minateru
