// SPDX-License-Identifier: GPL-2.0-or-later
// Strict UTF-8, one code point at a time.
#include "platform/text/utf8.h"

namespace minateru {

// Turns code points into UTF-8 and back. NextUtf8 takes the length and the top bits from the lead
// byte, adds six bits from each byte behind it and then checks the value. AppendUtf8 chooses the
// length by the value and checks nothing, so a surrogate given to it would be written out as three
// bytes.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// pos must lie inside s, as the lead byte is read before the first bounds test. On false cp may
// already be overwritten.
bool NextUtf8(std::string_view s, std::size_t& pos, char32_t& cp)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(pos);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return false;
    }
    if (pos + len > s.size())
        return false;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80)
            return false;
        // E3 81 82 builds up as 3, then 0xC1, then 0x3042.
        cp = cp << 6 | (b(pos + i) & 0x3F);
    }
    // min is the smallest value that needs len bytes: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    pos += len;
    return true;
}

}  // namespace minateru
