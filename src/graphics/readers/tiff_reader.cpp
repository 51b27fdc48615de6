// SPDX-License-Identifier: GPL-2.0-or-later
// The TIFF reader: our own read of the first directory for the page's size and
// orientation, then Qt's TIFF plugin over libtiff in a child.
#include "graphics/readers/tiff_reader.h"

#include "graphics/picture/orientation.h"
#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/decoder_child.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/qt_decode.h"

namespace minateru {

namespace {

// Reads the first page of a TIFF file in two stages. ReadTiff first checks the header, the page's
// size and the limits on the raw bytes, in this process; only then does the plugin decode the file
// in a child, which turns the rows upright as it sends them. PageSize relies on the header check
// having been made before it.
constexpr std::uint16_t kImageWidth = 256;
constexpr std::uint16_t kImageLength = 257;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

[[noreturn]] void Fail()
{
    RaiseInvalidKind(kTiffKind.name);
}

// The page's width and height from the first directory; false when either is
// missing or the directory lies outside the file.
bool PageSize(std::string_view data, std::int64_t& width, std::int64_t& height)
{
    const TBytes b(data);
    // The first byte gives the byte order for every number in the file. In an "MM" file the bytes
    // 01 00 come from U16 as 0x0001 and are swapped to 0x0100, which is 256, the width's tag.
    const bool big = b.U8(0) == 'M';
    const auto u16 = [&](std::size_t at) {
        const std::uint16_t v = b.U16(at);
        return big ? std::uint16_t(v >> 8 | v << 8) : v;
    };
    const auto u32 = [&](std::size_t at) { return big ? b.U32BE(at) : b.U32(at); };
    const std::size_t directory = u32(4);
    if (!b.Has(directory, 2))
        return false;
    const std::size_t entries = u16(directory);
    // Checking the whole table at once keeps every entry read in the loop inside the data.
    if (!b.Has(directory + 2, entries * 12))
        return false;
    width = height = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        const std::uint16_t tag = u16(entry), type = u16(entry + 2);
        if ((tag != kImageWidth && tag != kImageLength) || u32(entry + 4) != 1)
            continue;
        // A short fills only the first two of the value's four bytes. In a big-endian file 00 64
        // 00 00 is 100, but would be 6553600 if read as a long. Other types give 0, which fails
        // the test at the end.
        const std::int64_t value = type == kShort ? u16(entry + 8) : type == kLong ? u32(entry + 8) : 0;
        (tag == kImageWidth ? width : height) = value;
    }
    return width > 0 && height > 0;
}

}  // namespace

bool TiffHeaderValid(std::string_view head)
{
    // The lengths are given because the signatures contain a zero byte, where a plain literal
    // would end.
    return head.size() >= 8 &&
           (head.substr(0, 4) == std::string_view("II*\0", 4) || head.substr(0, 4) == std::string_view("MM\0*", 4));
}

QImage ReadTiff(std::string_view data)
{
    std::int64_t width = 0, height = 0;
    if (!TiffHeaderValid(data) || !PageSize(data, width, height) || !PictureSizeAllowed(width, height))
        Fail();
    const int orientation = TiffOrientation(data);
    RequireQtReader(kTiffKind);
    QImage image = DecodeIsolated([&](const TIsolatedWrite& write) {
        GrantDecodeTime(int(width), int(height));
        const QImage stored = DecodeWithQt(data, kTiffKind);
        // For an orientation that swaps the sides, a stored 300 × 200 page goes out as 200 × 300.
        const bool swap = SwapsSides(orientation);
        if (!SendRows(write, swap ? stored.height() : stored.width(), swap ? stored.width() : stored.height(),
                      [&](int y, std::uint32_t* out) { UprightRow(stored, orientation, y, out); }))
            Fail();
    });
    if (image.isNull())
        Fail();
    return image;
}

}  // namespace minateru
