// SPDX-License-Identifier: GPL-2.0-or-later
// Writer of the export format: REGEDIT4 in the code page, so every 8-bit text is
// kept byte for byte, with the layout and line wrapping of an export.
#include "platform/registry/reg_file.h"

#include "platform/text/line_end.h"
#include "platform/text/utf16.h"

#include <cstdio>

namespace minateru {

namespace {

// Turns hive entries into the lines of a registry export. WriteRegFile writes the header, then for
// each key its path in brackets, its values and a blank line. Each value goes through
// AppendRegValue, which checks the name and lets AppendValue choose between a quoted string, a
// dword and a list of hex bytes. A false from any step stops the whole export.
constexpr std::string_view kEol = "\r\n";
constexpr std::size_t kWrapColumn = 76;

// Works byte by byte, which is sound in UTF-8, where no byte of a longer character equals a
// backslash or a quote.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// A REG_SZ that reads back the same from a quoted string.
bool PlainString(const TRegValue& v)
{
    if (v.Type != REG_SZ || v.Data.empty() || v.Data.back() != '\0')
        return false;
    // The closing NUL is implied by the quoted form, but one inside is not: "a\0b\0" has to go out
    // as hex(1).
    return FitsOnOneLine(std::string_view(v.Data).substr(0, v.Data.size() - 1));
}

void AppendHex(std::string& out, std::string_view prefix, std::string_view data)
{
    static const char digits[] = "0123456789abcdef";
    std::string line(prefix);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        line += digits[b >> 4];
        line += digits[b & 15];
        // Leaving before the comma and the wrap test keeps a list from ending in a comma or a
        // continuation mark.
        if (i + 1 == data.size())
            break;
        line += ',';
        // The next byte needs three columns. A continuation line reaches 2 + 24 * 3 = 74 after 24
        // bytes, and 77 would pass 76, so it breaks there. The backslash comes on top of that
        // count.
        if (line.size() + 3 > kWrapColumn) {
            out += line;
            out += "\\";
            out += kEol;
            line = "  ";
        }
    }
    out += line;
    out += kEol;
}

bool AppendValue(std::string& out, const TRegValue& v, bool version5)
{
    // The default value has an empty name and is written as a bare @; a value really named @ gets
    // quotes and stays distinct.
    const std::string name = v.Name.empty() ? "@" : "\"" + Escaped(v.Name) + "\"";
    if (PlainString(v)) {
        out += name + "=\"" + Escaped(std::string_view(v.Data).substr(0, v.Data.size() - 1)) + "\"";
        out += kEol;
    } else if (v.Type == REG_DWORD && v.Data.size() == 4) {
        // The data is little-endian, so the last byte is taken first: 01 02 00 00 becomes
        // 00000201. A REG_DWORD of another size falls through to hex(4).
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(v.Data[static_cast<std::size_t>(i)]);
        char text[16];
        std::snprintf(text, sizeof text, "%08x", value);
        out += name + "=dword:" + text;
        out += kEol;
    } else if (v.Type == REG_BINARY) {
        AppendHex(out, name + "=hex:", v.Data);
    } else {
        char type[16];
        std::snprintf(type, sizeof type, "%x", v.Type);
        std::string data = v.Data;
        // Under 5.00 the string types hold UTF-16LE, as the reader expects.
        if (version5 && (v.Type == REG_SZ || v.Type == REG_EXPAND_SZ || v.Type == REG_MULTI_SZ) &&
            !CodePageToUtf16(v.Data, TUtf16Order::Little, data, TCodePage::Utf8))
            return false;
        AppendHex(out, name + "=hex(" + type + "):", data);
    }
    return true;
}

}  // namespace

bool AppendRegValue(std::string& out, const TRegValue& value, bool version5)
{
    return FitsOnOneLine(value.Name) && AppendValue(out, value, version5);
}

bool WriteRegFile(const TRegHive& hive, std::string& text)
{
    std::string out = "REGEDIT4";
    out += kEol;
    out += kEol;
    for (const TRegKeyEntry& key : hive.Keys) {
        if (!FitsOnOneLine(key.Path))
            return false;
        out += "[" + key.Path + "]";
        out += kEol;
        for (const TRegValue& v : key.Values) {
            if (!AppendRegValue(out, v, false))
                return false;
        }
        out += kEol;
    }
    // The caller's text is replaced only here, so a refused hive leaves it as it was.
    text = std::move(out);
    return true;
}

}  // namespace minateru
