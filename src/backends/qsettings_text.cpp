// SPDX-License-Identifier: GPL-2.0-or-later
// Values and keys in Qt's settings files, written line by line.
#include "backends/qsettings_text.h"

#include "backends/tool.h"
#include "platform/text/hex_digit.h"
#include "platform/text/utf8.h"

#include <cstdio>

namespace minateru {

// Qt's reader takes every hex digit after "\x", so a hex digit that follows such an
// escape is escaped too.
std::string QSettingsValue(const std::string& value)
{
    // "@home" becomes "@@home"; the mark alone does not call for quotes.
    const std::string text = value.starts_with('@') ? "@" + value : value;
    // An empty value is not plain and is written as "". Testing for it first also keeps front()
    // and back() off an empty string.
    bool plain = !text.empty() && text.front() != ' ' && text.back() != ' ';
    for (std::size_t pos = 0; pos < text.size() && plain;) {
        const char c = text[pos];
        char32_t cp = 0;
        if (static_cast<unsigned char>(c) >= 0x80)
            plain = NextUtf8(text, pos, cp);
        else if (c == ',' || c == ';' || c == '"' || c == '\\' || c == '=' || c == '#' ||
                 static_cast<unsigned char>(c) < 0x20)
            plain = false;
        else
            ++pos;
    }
    if (plain)
        return text;
    std::string out = "\"";
    // True just after a hex escape, while a following hex digit would still be read as part of it.
    bool afterHex = false;
    auto hex = [&](unsigned value) {
        char escape[12];
        std::snprintf(escape, sizeof escape, "\\x%x", value);
        out += escape;
        afterHex = true;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t start = pos;
            char32_t cp = 0;
            if (NextUtf8(text, pos, cp)) {
                out.append(text, start, pos - start);
                afterHex = false;
            } else {
                // Byte 0xFF is written as \xdcff. Only this one byte is passed, so decoding starts
                // afresh at the next.
                hex(kByteEscape + byte);
                ++pos;
            }
            continue;
        }
        ++pos;
        if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            hex(byte);
            continue;
        }
        // Byte 0x01 before "b" would read back as \x1b, so the "b" is written as \x62. The flag
        // stays set, so a whole run of hex digits is escaped up to the first other character.
        if (afterHex && HexDigit(c) >= 0) {
            hex(byte);
            continue;
        }
        afterHex = false;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string WithDesktopKeys(const std::string& text, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::vector<std::string> lines = TextLines(text);
    std::vector<bool> done(keys.size(), false);
    bool inDesktop = false;
    // Where missing keys will go: the line after the section's last one, which is the end of the
    // file unless another header follows.
    std::size_t sectionEnd = lines.size();
    bool haveSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("[")) {
            // The next header closes the section. If [Desktop] occurs more than once, the last
            // one's end is used.
            if (inDesktop)
                sectionEnd = i;
            inDesktop = line.starts_with("[Desktop]");
            if (inDesktop) {
                haveSection = true;
                sectionEnd = lines.size();
            }
            continue;
        }
        if (!inDesktop)
            continue;
        // The "=" keeps a key from matching a longer one that starts with it. There is no early
        // exit, so a key repeated in the file is replaced at each place.
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (line.starts_with(keys[k].first + "=")) {
                lines[i] = keys[k].first + "=" + keys[k].second;
                done[k] = true;
            }
    }
    std::vector<std::string> added;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (!done[k])
            added.push_back(keys[k].first + "=" + keys[k].second);
    // A blank line sets the new section off from earlier text, and its keys go right after the
    // header.
    if (!haveSection) {
        if (!lines.empty() && !lines.back().empty())
            lines.push_back("");
        lines.push_back("[Desktop]");
        sectionEnd = lines.size();
    }
    // Before the blank lines that end the section.
    while (sectionEnd > 0 && haveSection && lines[sectionEnd - 1].empty())
        --sectionEnd;
    // With "[Desktop]", "a=1", "" and "[X]", sectionEnd has moved from 3 back to 2, so new keys
    // follow "a=1" and the blank line still precedes "[X]".
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), added.begin(), added.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

}  // namespace minateru
