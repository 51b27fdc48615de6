// SPDX-License-Identifier: GPL-2.0-or-later
// Little-endian fields of the binary files the tests build (bitmaps, icons,
// metafiles).
#pragma once

#include <cstdint>
#include <string>

namespace minateru {

inline std::string Le16(unsigned v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF)};
}

inline std::string Le32(std::uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

}  // namespace minateru
