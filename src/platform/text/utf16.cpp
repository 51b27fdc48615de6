// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 is converted here; Shift-JIS through iconv's CP932 table.
#include "platform/text/utf16.h"

#include "platform/text/utf8.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace minateru {

namespace {

// Converts between UTF-16 bytes and the code page with UTF-8 as the middle form; Shift-JIS takes a
// second step through iconv. The helpers append to their output and stop with false at the first
// input they cannot convert, so a failed call can leave the part done before it. Byte-order marks
// get no special treatment here: one left in the input is converted as the character U+FEFF.
void AppendUnit(std::string& out, uint32_t unit, TUtf16Order order)
{
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
    out += order == TUtf16Order::Little ? lo : hi;
    out += order == TUtf16Order::Little ? hi : lo;
}

bool Utf16ToUtf8(std::string_view in, TUtf16Order order, std::string& out)
{
    // The even size also keeps the read of in[i + 1] in unit within the text.
    if (in.size() % 2 != 0)
        return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<uint32_t>(static_cast<unsigned char>(in[i]));
        const auto b = static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1]));
        return order == TUtf16Order::Little ? a | b << 8 : b | a << 8;
    };
    for (std::size_t i = 0; i < in.size(); i += 2) {
        uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 2 >= in.size())
                return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low surrogate that belongs to a pair was already consumed with its high one, so
            // one met here stands alone.
            return false;
        }
        AppendUtf8(out, cp);
    }
    return true;
}

bool Utf8ToUtf16(std::string_view in, TUtf16Order order, std::string& out)
{
    for (std::size_t pos = 0; pos < in.size();) {
        char32_t cp;
        if (!NextUtf8(in, pos, cp))
            return false;
        if (cp >= 0x10000) {
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), order);
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), order);
        } else {
            AppendUnit(out, cp, order);
        }
    }
    return true;
}

bool Iconv(const char* to, const char* from, std::string_view in, std::string& out)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> buffer(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool ok = true;
    while (ok && srcLeft > 0) {
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), buffer.size() - dstLeft);
        // E2BIG only says that the buffer is full. Its bytes are already in out and iconv has
        // moved src and srcLeft on, so the next round continues with the buffer emptied. Other
        // errors end the loop.
        ok = r != static_cast<std::size_t>(-1) || errno == E2BIG;
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

bool Utf16ToCodePage(std::string_view utf16, TUtf16Order order, std::string& text, TCodePage cp)
{
    // The output is cleared before the input is read, so utf16 must not be a view into text.
    text.clear();
    if (cp == TCodePage::Utf8)
        return Utf16ToUtf8(utf16, order, text);
    std::string utf8;
    // Malformed UTF-16 fails before iconv runs, which leaves text empty.
    return Utf16ToUtf8(utf16, order, utf8) && Iconv("CP932", "UTF-8", utf8, text);
}

bool CodePageToUtf16(std::string_view text, TUtf16Order order, std::string& utf16, TCodePage cp)
{
    utf16.clear();
    if (cp == TCodePage::Utf8)
        return Utf8ToUtf16(text, order, utf16);
    std::string utf8;
    return Iconv("UTF-8", "CP932", text, utf8) && Utf8ToUtf16(utf8, order, utf16);
}

}  // namespace minateru
