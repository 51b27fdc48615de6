// SPDX-License-Identifier: GPL-2.0-or-later
// RLE bitmap decoding against memory speed: 64 MB RLE8 files read by ReadBmp, against
// allocating and filling a picture of the same size (the floor: what any decoder must
// at least write). Two files: dense runs of two pixels over 8192 x 8190, and rows of
// 2 million pixels of runs of which 4096 are inside the picture (work a decoder
// should not do for the rest).
#include "bench_timing.h"
#include "graphics/readers/bmp_reader.h"

#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr std::size_t kFileBytes = std::size_t(64) << 20;

std::string Le32(std::uint32_t v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

std::string Rle8File(int width, int height, const std::string& bits)
{
    std::string dib = Le32(40) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + std::string("\x01\x00\x08\x00", 4) +
                      Le32(1) + Le32(std::uint32_t(bits.size())) + Le32(2835) + Le32(2835) + Le32(256) + Le32(0);
    for (int i = 0; i < 256; ++i)
        dib += {char(i), char(255 - i), char(i * 7), '\0'};
    const std::size_t offset = 14 + dib.size();
    return "BM" + Le32(std::uint32_t(offset + bits.size())) + Le32(0) + Le32(std::uint32_t(offset)) + dib + bits;
}

// Rows of runs of count pixels, each row ended, until the file holds kFileBytes.
std::string RunsFile(int width, int runsPerRow, int count)
{
    const std::size_t rowBytes = std::size_t(runsPerRow) * 2 + 2;
    const int height = int(kFileBytes / rowBytes);
    std::string row;
    for (int i = 0; i < runsPerRow; ++i)
        row += {char(count), char(i % 256)};
    row += {'\0', '\0'};
    std::string bits;
    bits.reserve(rowBytes * height);
    for (int y = 0; y < height; ++y)
        bits += row;
    return Rle8File(width, height, bits);
}

void Report(const char* name, const std::string& file)
{
    QImage decoded;
    const double read = MedianMs(kRuns, [&] { decoded = minateru::ReadBmp(file); });
    const int w = decoded.width();
    const int h = decoded.height();
    const double floor = MedianMs(kRuns, [&] {
        QImage image(w, h, QImage::Format_RGB32);
        std::memset(image.bits(), 0x40, std::size_t(image.sizeInBytes()));
    });
    std::printf("%-28s %5.1f MB file, %dx%d: ReadBmp %8.1f ms, floor %6.1f ms, ratio %5.2f\n", name,
                double(file.size()) / (1 << 20), w, h, read, floor, read / floor);
}

}  // namespace

int main()
{
    Report("dense runs of 2 pixels", RunsFile(8192, 4096, 2));
    Report("runs past the right edge", RunsFile(4096, 8192, 255));
    return 0;
}
