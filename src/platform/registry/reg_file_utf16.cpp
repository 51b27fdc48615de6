// UTF-16LE to UTF-8 for the 5.00 form of the hive text.
// A lone surrogate has no code-page form, so it fails the conversion.
#include "platform/registry/reg_file_utf16.h"

#include <cstdint>

namespace minateru {

namespace {

// Turns little-endian byte pairs into UTF-8 text. Utf16LeToUtf8 walks the 16-bit units, joins a
// high surrogate with the low one after it and hands each code point to AppendUtf8, which picks
// one to four bytes by its size. AppendUtf8 checks nothing itself, so surrogates must be refused
// before the call.
void AppendUtf8(std::string& out, uint32_t cp)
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

}  // namespace

bool Utf16LeToUtf8(std::string_view in, std::string& out)
{
    // After a failure out keeps what was converted before the bad unit, so it is the whole text
    // only when the result is true.
    out.clear();
    if (in.size() % 2 != 0)
        return false;
    auto unit = [&](std::size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(in[i])) |
               static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1])) << 8;
    };
    for (std::size_t i = 0; i < in.size(); i += 2) {
        uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 2 >= in.size())
                return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as F0 9F 98 80.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, cp);
    }
    return true;
}

}  // namespace minateru
