// SPDX-License-Identifier: GPL-2.0-or-later
// EMF files built from fuzz bytes: a valid header (frame and bounds from the first
// bytes), then records whose types, sizes and parameters the bytes choose, then the
// end-of-file record. Byte flips of a seed rarely get past the record checks; these
// files always do, so the converter sees every record type with any parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace minateru::fuzzing {

class TByteSource {
public:
    explicit TByteSource(std::string_view bytes) : bytes_(bytes) {}
    bool Empty() const { return at_ >= bytes_.size(); }
    std::uint8_t Byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    std::uint32_t Word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(Byte()) << (8 * i);
        return v;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

inline void AppendLe32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i) & 0xFF);
}

// A parameter: mostly small numbers (counts, offsets, coordinates that land inside
// the record and the picture), sometimes any 32-bit value.
inline std::uint32_t Parameter(TByteSource& source)
{
    const std::uint8_t kind = source.Byte();
    switch (kind % 4) {
    case 0:
        return source.Byte();
    case 1:
        return std::uint32_t(source.Byte()) * 4;  // an offset or size in words
    case 2:
        return std::uint32_t(-int(source.Byte() % 16));
    default:
        return source.Word();
    }
}

inline std::string StructuredEmf(std::string_view bytes, int maxRecords = 48)
{
    TByteSource source(bytes);
    const std::uint32_t width = 1 + source.Byte();
    const std::uint32_t height = 1 + source.Byte();
    std::string out;
    const std::uint32_t header[] = {1, 88, 0, 0, width - 1, height - 1, 0, 0,
                                    width * 2540 / 96, height * 2540 / 96, 0x464D4520, 0x10000, 0, 0};
    for (std::uint32_t v : header)
        AppendLe32(out, v);
    AppendLe32(out, 0);  // handles, reserved
    for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u})
        AppendLe32(out, v);
    std::uint32_t records = 1;
    for (int i = 0; i < maxRecords && !source.Empty(); ++i) {
        std::uint32_t type = 2 + source.Byte() % 121;  // EMR_POLYBEZIER .. EMR_COLORMATCHTOPROFILEW
        if (type == 14)
            type = 15;  // the end comes last
        const std::uint32_t words = source.Byte() % 24;
        AppendLe32(out, type);
        AppendLe32(out, 8 + 4 * words);
        for (std::uint32_t w = 0; w < words; ++w)
            AppendLe32(out, Parameter(source));
        ++records;
    }
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u})
        AppendLe32(out, v);
    ++records;
    // Total bytes and record count, as the header keeps them.
    const std::uint32_t total = std::uint32_t(out.size());
    for (int i = 0; i < 4; ++i) {
        out[48 + i] = char(total >> (8 * i) & 0xFF);
        out[52 + i] = char(records >> (8 * i) & 0xFF);
    }
    return out;
}

}  // namespace minateru::fuzzing
