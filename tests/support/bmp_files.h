// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmap files the tests build byte by byte: the two headers, a file around a
// ready DIB, and whole files from 0x00RRGGBB pixels at any depth.
#pragma once

#include "support/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace minateru {

// The file header: the file's size and where its pixels start.
inline std::string BmpFileHeader(std::size_t fileSize, std::size_t pixelOffset)
{
    return "BM" + Le32(std::uint32_t(fileSize)) + Le32(0) + Le32(std::uint32_t(pixelOffset));
}

// A file around dib (info header, colour table, pixels), its pixels at
// pixelOffsetInDib.
inline std::string MakeBmp(const std::string& dib, std::size_t pixelOffsetInDib)
{
    return BmpFileHeader(14 + dib.size(), 14 + pixelOffsetInDib) + dib;
}

// Both headers of a file of width × height at bits (height < 0: top-down) with a
// colour table of colours entries and pixelBytes of pixels; no resolution, no image
// size. With the defaults, headers that declare pixels the file does not hold.
inline std::string BmpHeaders(int width, int height, int bits, std::size_t colours = 0, std::size_t pixelBytes = 0)
{
    const std::size_t offset = 54 + 4 * colours;
    return BmpFileHeader(offset + pixelBytes, offset) + Le32(40) + Le32(std::uint32_t(width)) +
           Le32(std::uint32_t(height)) + Le16(1) + Le16(unsigned(bits)) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
           Le32(std::uint32_t(colours)) + Le32(0);
}

// A file of width × height at 1, 4, 8, 16 (5-5-5), 24 or 32 bits from pixels given
// top row first: 0x00RRGGBB, or palette indices up to 8 bits. Stored bottom-up
// unless topDown; rows padded to four bytes with zeros.
inline std::string MakeBmp(int width, int height, int bits, const std::vector<std::uint32_t>& pixels,
                           bool topDown = false, const std::vector<std::uint32_t>& palette = {})
{
    const std::size_t stride = std::size_t((width * bits + 31) / 32 * 4);
    std::string table;
    for (std::uint32_t colour : palette)
        table += Le32(colour);
    std::string rows(stride * std::size_t(height), '\0');
    for (int y = 0; y < height; ++y) {
        const std::size_t row = stride * std::size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y * width + x)];
            const std::size_t at = row + std::size_t(x * bits / 8);
            if (bits >= 24) {
                for (int b = 0; b < bits / 8; ++b)
                    rows[at + std::size_t(b)] = char(p >> (8 * b));
            } else if (bits == 16) {
                const std::uint32_t v = (p >> 19 & 31) << 10 | (p >> 11 & 31) << 5 | (p >> 3 & 31);
                rows.replace(at, 2, Le16(v));
            } else {
                rows[at] = char(rows[at] | char(p << (8 - bits - x * bits % 8)));
            }
        }
    }
    return BmpHeaders(width, topDown ? -height : height, bits, palette.size(), rows.size()) + table + rows;
}

// A 24-bit file of width × height in one colour.
inline std::string SolidBmp(int width, int height, std::uint32_t colour)
{
    return MakeBmp(width, height, 24, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), colour));
}

}  // namespace minateru
