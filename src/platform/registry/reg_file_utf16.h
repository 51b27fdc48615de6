// UTF-16LE to and from the code page (UTF-8), for the 5.00 form of the hive text.
// Text that does not convert is refused, never patched up.
#pragma once

#include <string>
#include <string_view>

namespace minateru {

// False for an odd byte count or a lone surrogate.
bool Utf16LeToUtf8(std::string_view utf16, std::string& utf8);

}  // namespace minateru
