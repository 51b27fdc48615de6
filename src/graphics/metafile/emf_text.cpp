// SPDX-License-Identifier: GPL-2.0-or-later
// Text kept as text through the EMF converter: face names defused before it runs, and
// its text elements found again by the prefix only this conversion knows.
#include "graphics/metafile/emf_text.h"

#include "graphics/picture/picture_bytes.h"

#include <cstdint>
#include <random>

namespace minateru {

namespace {

constexpr std::uint32_t kEofRecord = 14;
constexpr std::uint32_t kCreateFontRecord = 82;  // EMR_EXTCREATEFONTINDIRECTW
// The record header and the font's object index, then the LOGFONT's fixed fields.
constexpr std::size_t kFaceNameOffset = 8 + 4 + 28;
// Counted in UTF-16 units, so the name takes 64 bytes and a font record needs at least 40 + 64 =
// 104.
constexpr std::size_t kFaceNameUnits = 32;

bool EndsAttribute(std::uint16_t unit)
{
    return unit == '"' || unit == '&' || unit == '<' || unit == '>';
}

// The text comes out of a CDATA section, where an ampersand is a plain character, so it is escaped
// too: a text reading &lt; becomes &amp;lt; and still shows as typed.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

// Markup of the converter's own, with the prefix taken off its element names.
void AppendMarkup(std::string& out, std::string_view markup, std::string_view prefix)
{
    const std::string open = "<" + std::string(prefix) + ":";
    const std::string close = "</" + std::string(prefix) + ":";
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t at = markup.find('<', pos);
        if (at == std::string_view::npos) {
            out.append(markup.substr(pos));
            return;
        }
        out.append(markup.substr(pos, at - pos));
        if (markup.compare(at, open.size(), open) == 0) {
            out += '<';
            pos = at + open.size();
        } else if (markup.compare(at, close.size(), close) == 0) {
            out += "</";
            pos = at + close.size();
        } else {
            // Some other tag: only its bracket is copied, and the search goes on one character
            // later, so the loop always advances.
            out += '<';
            pos = at + 1;
        }
    }
}

}  // namespace

bool DefuseFaceNames(std::string& emf)
{
    // The edits below overwrite bytes in place and never resize emf, so record offsets hold
    // throughout.
    const TBytes b(emf);
    std::size_t pos = 0;
    for (;;) {
        if (!b.Has(pos, 8))
            return true;
        const std::uint32_t type = b.U32(pos);
        const std::uint32_t size = b.U32(pos + 4);
        // A broken chain ends the walk without an error, since ReadEmf has already refused such
        // files; a size of 0 would otherwise keep pos in place forever.
        if (type == kEofRecord || size < 8 || !b.Has(pos, size))
            return true;
        if (type == kCreateFontRecord) {
            if (size < kFaceNameOffset + 2 * kFaceNameUnits)
                return false;
            // All 32 units are looked at, including any after a terminating NUL.
            for (std::size_t i = 0; i < kFaceNameUnits; ++i) {
                const std::size_t at = pos + kFaceNameOffset + 2 * i;
                if (EndsAttribute(b.U16(at))) {
                    // Low byte first: the two bytes make the single UTF-16 unit 0x0020.
                    emf[at] = ' ';
                    emf[at + 1] = '\0';
                }
            }
        }
        pos += size;
    }
}

std::string TextMarkPrefix()
{
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    // An XML name cannot begin with a digit, hence the letter; four draws of eight hex digits
    // follow, 33 characters in all.
    std::string prefix = "m";
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = random();
        for (int j = 0; j < 8; ++j)
            prefix += kHex[(bits >> (4 * j)) & 0xF];
    }
    return prefix;
}

bool TextAsText(std::string_view svg, std::string_view prefix, std::string& out)
{
    const std::string open = "<" + std::string(prefix) + ":text ";
    const std::string close = "]]></" + std::string(prefix) + ":text>";
    constexpr std::string_view kContent = "><![CDATA[";
    out.clear();
    out.reserve(svg.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = svg.find(open, pos);
        if (start == std::string_view::npos) {
            AppendMarkup(out, svg.substr(pos), prefix);
            return true;
        }
        // The start tag's attributes are the converter's and a defused face name:
        // no ">" in them.
        const std::size_t tagEnd = svg.find('>', start);
        // kContent begins with the bracket that ends the start tag, so the comparison starts at
        // tagEnd itself.
        if (tagEnd == std::string_view::npos || svg.compare(tagEnd, kContent.size(), kContent) != 0)
            return false;
        // Everything since the last text element, through this start tag, loses its prefix here.
        AppendMarkup(out, svg.substr(pos, tagEnd + 1 - pos), prefix);
        const std::size_t text = tagEnd + kContent.size();
        // A bare ]]> inside the text does not match, as close also holds the prefix.
        const std::size_t end = svg.find(close, text);
        if (end == std::string_view::npos)
            return false;
        AppendEscaped(out, svg.substr(text, end - text));
        // The search skips the converter's whole closing tag, so an unprefixed one is written in
        // its place.
        out += "</text>";
        pos = end + close.size();
    }
}

}  // namespace minateru
