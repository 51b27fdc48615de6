// SPDX-License-Identifier: GPL-2.0-or-later
// 8-bit file names in Qt's texts and back, byte for byte: the bytes that are not
// UTF-8 travel as the lone surrogates U+DC80..U+DCFF, as a file name's bytes must
// survive an edit box that shows them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace minateru {

// UTF-8 sequences become their characters, every other byte its escape.
QString BytesToText(std::string_view bytes);
// The inverse of BytesToText; characters are written as UTF-8.
std::string TextToBytes(const QString& text);

}  // namespace minateru
