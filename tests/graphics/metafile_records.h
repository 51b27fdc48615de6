// SPDX-License-Identifier: GPL-2.0-or-later
// Metafiles built by the tests: WMF and EMF records, the placeable WMF header and
// the EMF header, little-endian as the formats store them.
#pragma once

#include "support/little_endian.h"

#include <cstdint>
#include <string>
#include <vector>

namespace minateru::metafiles {

inline std::string WmfRecord(unsigned function, const std::vector<unsigned>& words)
{
    std::string r = Le32(std::uint32_t(3 + words.size())) + Le16(function);
    for (unsigned w : words)
        r += Le16(w);
    return r;
}

// The metafile header and the records (an end-of-file record is added).
inline std::string WmfBody(const std::string& records, unsigned objects = 2)
{
    const std::string all = records + WmfRecord(0, {});
    return Le16(1) + Le16(9) + Le16(0x0300) + Le32(std::uint32_t(9 + all.size() / 2)) + Le16(objects) + Le32(8) +
           Le16(0) + all;
}

// The placeable header: the frame (left, top, right, bottom) in units an inch.
inline std::string PlaceableHeader(int left, int top, int right, int bottom, unsigned unitsPerInch)
{
    std::string p = Le32(0x9AC6CDD7) + Le16(0) + Le16(unsigned(left)) + Le16(unsigned(top)) + Le16(unsigned(right)) +
                    Le16(unsigned(bottom)) + Le16(unitsPerInch) + Le32(0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < p.size(); i += 2)
        sum ^= unsigned(static_cast<unsigned char>(p[i])) | unsigned(static_cast<unsigned char>(p[i + 1])) << 8;
    return p + Le16(sum);
}

// Brushes, pens and fonts the tests draw with; each record creates one object.
inline std::string SolidBrush(unsigned red, unsigned green, unsigned blue)
{
    return WmfRecord(0x02FC, {0, red | green << 8, blue, 0});
}
inline std::string NullPen()
{
    return WmfRecord(0x02FA, {5, 0, 0, 0, 0});
}
inline std::string SelectObject(unsigned index)
{
    return WmfRecord(0x012D, {index});
}
inline std::string WindowOrgExt(int x, int y, int width, int height)
{
    return WmfRecord(0x020B, {unsigned(y), unsigned(x)}) + WmfRecord(0x020C, {unsigned(height), unsigned(width)});
}
// Coordinates as WMF records keep them: bottom, right, top, left.
inline std::string Rectangle(int left, int top, int right, int bottom)
{
    return WmfRecord(0x041B, {unsigned(bottom), unsigned(right), unsigned(top), unsigned(left)});
}
inline std::string Ellipse(int left, int top, int right, int bottom)
{
    return WmfRecord(0x0418, {unsigned(bottom), unsigned(right), unsigned(top), unsigned(left)});
}
// A font of the given height in logical units with an ASCII face name, and a text.
inline std::string Font(int height, const std::string& face)
{
    std::vector<unsigned> words = {unsigned(height), 0, 0, 0, 400, 0, 0, 0};
    std::string name = face;
    name.resize((name.size() + 2) / 2 * 2, '\0');
    for (std::size_t i = 0; i < name.size(); i += 2)
        words.push_back(unsigned(static_cast<unsigned char>(name[i])) |
                        unsigned(static_cast<unsigned char>(name[i + 1])) << 8);
    return WmfRecord(0x02FB, words);
}
inline std::string TextOut(int x, int y, const std::string& text)
{
    std::string padded = text;
    if (padded.size() % 2)
        padded += '\0';
    std::vector<unsigned> words = {unsigned(text.size())};
    for (std::size_t i = 0; i < padded.size(); i += 2)
        words.push_back(unsigned(static_cast<unsigned char>(padded[i])) |
                        unsigned(static_cast<unsigned char>(padded[i + 1])) << 8);
    words.push_back(unsigned(y));
    words.push_back(unsigned(x));
    return WmfRecord(0x0521, words);
}

inline std::string EmfRecord(std::uint32_t type, const std::vector<std::uint32_t>& values)
{
    std::string r = Le32(type) + Le32(std::uint32_t(8 + 4 * values.size()));
    for (std::uint32_t v : values)
        r += Le32(v);
    return r;
}

// An EMF header for a frame of width × height pixels at 96 dots an inch, then the
// records (an end-of-file record is added).
inline std::string EmfFile(int width, int height, const std::string& records)
{
    const std::uint32_t frameW = std::uint32_t(width * 2540 / 96);
    const std::uint32_t frameH = std::uint32_t(height * 2540 / 96);
    const std::string all = records + EmfRecord(14, {0, 16, 20});
    std::string header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(std::uint32_t(width - 1)) +
                         Le32(std::uint32_t(height - 1)) + Le32(0) + Le32(0) + Le32(frameW) + Le32(frameH) +
                         Le32(0x464D4520) + Le32(0x10000) + Le32(0) + Le32(6) + Le16(2) + Le16(0) + Le32(0) +
                         Le32(0) + Le32(0) + Le32(1920) + Le32(1080) + Le32(508) + Le32(286);
    header.replace(48, 4, Le32(std::uint32_t(header.size() + all.size())));
    return header + all;
}

// EMR_EXTCREATEFONTINDIRECTW of a font height pixels tall with an ASCII face name,
// as object 1.
inline std::string EmfFont(int height, const std::string& face)
{
    std::string logfont = Le32(std::uint32_t(-height)) + Le32(0) + Le32(0) + Le32(0) + Le32(400) + std::string(8, '\0');
    for (std::size_t i = 0; i < 32; ++i)
        logfont += Le16(i < face.size() ? unsigned(static_cast<unsigned char>(face[i])) : 0);
    const std::string body = Le32(1) + logfont;
    return Le32(82) + Le32(std::uint32_t(8 + body.size())) + body;
}

// EMR_EXTTEXTOUTW of an ASCII text at (x, y); options 0x10 (ETO_GLYPH_INDEX) makes
// the characters glyph numbers of the font.
inline std::string EmfText(int x, int y, const std::string& text, std::uint32_t options = 0)
{
    const std::uint32_t chars = std::uint32_t(text.size());
    std::string string;
    for (char c : text)
        string += Le16(static_cast<unsigned char>(c));
    string.resize((string.size() + 3) / 4 * 4, '\0');
    const std::uint32_t offString = 76;
    const std::uint32_t offDx = offString + std::uint32_t(string.size());
    std::string dx;
    for (std::uint32_t i = 0; i < chars; ++i)
        dx += Le32(8);
    const std::string body = Le32(0) + Le32(0) + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Le32(1) + Le32(0) + Le32(0) +
                             Le32(std::uint32_t(x)) + Le32(std::uint32_t(y)) + Le32(chars) + Le32(offString) +
                             Le32(options) + Le32(0) + Le32(0) + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Le32(offDx) +
                             string + dx;
    return Le32(84) + Le32(std::uint32_t(8 + body.size())) + body;
}

// EMR_STRETCHDIBITS of a width × height 24-bit picture of one colour (red, green,
// blue), drawn at (x, y) at its own size: a picture the file holds.
inline std::string EmfSolidPicture(int x, int y, int width, int height, unsigned red, unsigned green, unsigned blue)
{
    const std::uint32_t stride = std::uint32_t(width * 3 + 3) / 4 * 4;
    std::string bits;
    for (int row = 0; row < height; ++row) {
        std::string line;
        for (int column = 0; column < width; ++column)
            line += {char(blue), char(green), char(red)};
        line.resize(stride, '\0');
        bits += line;
    }
    const std::string info = Le32(40) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + Le16(1) + Le16(24) +
                             Le32(0) + Le32(std::uint32_t(bits.size())) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
    const std::uint32_t fixed = 80;
    const std::string body = Le32(std::uint32_t(x)) + Le32(std::uint32_t(y)) + Le32(std::uint32_t(x + width - 1)) +
                             Le32(std::uint32_t(y + height - 1)) + Le32(std::uint32_t(x)) + Le32(std::uint32_t(y)) +
                             Le32(0) + Le32(0) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) +
                             Le32(fixed) + Le32(std::uint32_t(info.size())) + Le32(fixed + std::uint32_t(info.size())) +
                             Le32(std::uint32_t(bits.size())) + Le32(0) + Le32(0x00CC0020) +
                             Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + info + bits;
    return Le32(81) + Le32(std::uint32_t(8 + body.size())) + body;
}

}  // namespace minateru::metafiles
