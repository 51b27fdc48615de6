// SPDX-License-Identifier: GPL-2.0-or-later
// Text in the settings files that Qt's own reader (QSettings in its INI format) reads,
// as pcmanfm-qt keeps its settings: values escaped to read back as written, and keys
// set in one section with every other line kept as it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace minateru {

// Where a byte that is not UTF-8 reads back: the lone surrogate U+DC00 + its value,
// which no UTF-8 text gives, so no two values read back alike.
inline constexpr unsigned kByteEscape = 0xDC00;

// The value as Qt reads it back: quoted, with its escapes, when it holds anything that
// would end it, split it into a list, drop its edges or not decode as UTF-8; a leading
// "@" (a type's mark there) doubled.
std::string QSettingsValue(const std::string& value);

// The text with the [Desktop] keys set to their values (already in the file's form);
// every other line stays as it was.
std::string WithDesktopKeys(const std::string& text, const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace minateru
