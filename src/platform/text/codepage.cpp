// SPDX-License-Identifier: GPL-2.0-or-later
// Code pages of 8-bit text: lead-byte tests and character lengths.
#include "platform/text/codepage.h"

namespace minateru {

// Measures the character at a position: CharLength tests its first byte through IsLeadByte, and
// only a lead byte makes it look at what follows.
TCodePage SystemCodePage() { return TCodePage::Utf8; }

bool IsLeadByte(TCodePage cp, unsigned char b)
{
    if (cp == TCodePage::ShiftJis)
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return b >= 0xC2 && b <= 0xF4;
}

std::size_t CharLength(std::string_view text, std::size_t pos, TCodePage cp)
{
    if (pos >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (!IsLeadByte(cp, lead))
        return 1;
    // The trail byte's value is not checked: 0x83 with any byte behind it counts two, and at the
    // end of the text it counts one.
    if (cp == TCodePage::ShiftJis)
        return pos + 1 < text.size() ? 2 : 1;
    const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (pos + want > text.size())
        return 1;
    for (std::size_t i = 1; i < want; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 1;
    return want;
}

}  // namespace minateru
