// SPDX-License-Identifier: GPL-2.0-or-later
// Bounds-checked little- and big-endian reads over a picture file's bytes, shared by
// the readers so that no length or offset from a file is used before it is checked,
// and the little-endian store of the fields they write back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace minateru {

class TBytes {
public:
    explicit TBytes(std::string_view data) : data_(data) {}

    std::size_t Size() const { return data_.size(); }
    const unsigned char* At(std::size_t offset) const
    {
        return reinterpret_cast<const unsigned char*>(data_.data()) + offset;
    }

    // True when length bytes from offset lie inside the data (no overflow).
    bool Has(std::size_t offset, std::size_t length) const
    {
        return offset <= data_.size() && length <= data_.size() - offset;
    }

    // Each read gives 0 outside the data, so an unchecked read can be wrong but never unsafe.
    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? *At(offset) : 0; }
    std::uint16_t U16(std::size_t offset) const
    {
        return Has(offset, 2) ? static_cast<std::uint16_t>(At(offset)[0] | At(offset)[1] << 8) : 0;
    }
    std::uint32_t U32(std::size_t offset) const
    {
        if (!Has(offset, 4))
            return 0;
        const unsigned char* p = At(offset);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint32_t U32BE(std::size_t offset) const
    {
        if (!Has(offset, 4))
            return 0;
        const unsigned char* p = At(offset);
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               std::uint32_t(p[3]);
    }
    std::string_view Sub(std::size_t offset, std::size_t length) const
    {
        return Has(offset, length) ? data_.substr(offset, length) : std::string_view();
    }

private:
    std::string_view data_;
};

// value little-endian into the 4 bytes at out.
inline void PutU32(char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
}

}  // namespace minateru
