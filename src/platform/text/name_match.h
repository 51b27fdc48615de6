// SPDX-License-Identifier: GPL-2.0-or-later
// File-system search patterns: "*" for any run of characters, "?" for one,
// matched against the whole name ignoring letter case; masks are patterns joined by ";".
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>
#include <vector>

namespace minateru {

// True when name matches pattern. A trailing ".*" also matches a name that ends
// before it, as the file system's search does, so "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern, TCodePage cp = SystemCodePage());

// The patterns of a mask in the order written; empty patterns are left out.
std::vector<std::string> SplitMask(std::string_view mask, TCodePage cp = SystemCodePage());

// True when text holds "*" or "?" as a character of its own.
bool HasWildcard(std::string_view text, TCodePage cp = SystemCodePage());

}  // namespace minateru
