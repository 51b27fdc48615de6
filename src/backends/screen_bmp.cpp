// SPDX-License-Identifier: GPL-2.0-or-later
// Screen-sized BMP files, rendered a band at a time so no screen-sized buffer is made.
#include "backends/screen_bmp.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace minateru {

namespace {

// Streams an uncompressed 24-bit BMP to the caller's callback. The first overload turns one
// picture and mode into a list of area pictures and hands it to the second, which does the work.
// That one sends the 54 bytes of headers, then renders bands of rows from the bottom of the screen
// upwards and converts each to padded three-byte pixels before passing it on. Both band buffers
// are allocated once and reused, and the first write that returns false ends the job.
constexpr int kBandRows = 64;

void Put16(char* at, uint16_t value)
{
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

void Put32(char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

bool WriteScreenBmp(const TRandomRows& picture, TWallpaperMode mode, int width, int height,
                    const std::vector<TScreenArea>& areas, TPixel background,
                    const std::function<bool(const char* data, std::size_t size)>& write)
{
    std::vector<TAreaPicture> shown;
    for (const TScreenArea& area : areas)
        shown.push_back({area, &picture, mode});
    return WriteScreenBmp(shown, width, height, background, write);
}

bool WriteScreenBmp(const std::vector<TAreaPicture>& areas, int width, int height, TPixel background,
                    const std::function<bool(const char* data, std::size_t size)>& write)
{
    if (width <= 0 || height <= 0)
        return false;
    // BMP rows end on a four-byte boundary: a width of 5 needs 15 bytes, and 15 + 3 with the low
    // two bits cleared gives 16.
    const uint64_t rowBytes = (3ULL * static_cast<uint64_t>(width) + 3) & ~3ULL;
    const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(height);
    constexpr uint32_t kHeaders = 14 + 40;
    // The header's size field has 32 bits. The product is formed in 64 bits, so an oversized
    // picture is refused here instead of wrapping to a small size.
    if (imageBytes + kHeaders > std::numeric_limits<uint32_t>::max())
        return false;
    char header[kHeaders] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, static_cast<uint32_t>(imageBytes + kHeaders));
    Put32(header + 10, kHeaders);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<uint32_t>(width));
    Put32(header + 22, static_cast<uint32_t>(height));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, static_cast<uint32_t>(imageBytes));
    // 96 dpi.
    Put32(header + 38, 3780);
    Put32(header + 42, 3780);
    if (!write(header, sizeof header))
        return false;
    const int bandRows = std::min(height, kBandRows);
    std::vector<TPixel> band(static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows));
    std::vector<char> bytes(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(bandRows));
    // The file holds the bottom row first.
    for (int last = height; last > 0; last -= bandRows) {
        // A height of 100 gives rows 36 to 99, then 0 to 35; the clamp makes the topmost band the
        // short one.
        const int first = std::max(0, last - bandRows);
        RenderAreasBand(areas, width, height, first, last, band.data(), static_cast<std::size_t>(width), background);
        char* out = bytes.data();
        for (int y = last - 1; y >= first; --y) {
            const TPixel* row = band.data() + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width);
            char* p = out;
            for (int x = 0; x < width; ++x) {
                *p++ = static_cast<char>(row[x] & 0xFF);
                *p++ = static_cast<char>(row[x] >> 8 & 0xFF);
                *p++ = static_cast<char>(row[x] >> 16 & 0xFF);
            }
            std::memset(p, 0, static_cast<std::size_t>(out + rowBytes - p));
            out += rowBytes;
        }
        // Counted from what was filled, so a short last band does not send leftover rows of the
        // one before.
        if (!write(bytes.data(), static_cast<std::size_t>(out - bytes.data())))
            return false;
    }
    return true;
}

}  // namespace minateru
