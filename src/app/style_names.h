// SPDX-License-Identifier: GPL-2.0-or-later
// The display styles by name: the captions the style box shows, and the names the
// command line takes for them.
#pragma once

#include "types/display_style.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

inline constexpr int kStyleCount = 5;

// The caption of style in the style box, as written (Japanese, UTF-8).
const char* StyleCaption(TDisplayStyle style);

// The short names of style on the command line, the first the one it prints.
const std::vector<std::string_view>& StyleNames(TDisplayStyle style);

// The style that text names: its index "0" to "4", a short name, or its caption in
// either language (English ignoring case); nothing for any other text.
std::optional<TDisplayStyle> StyleByName(std::string_view text);

}  // namespace minateru
