// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the BMP reader: a whole .bmp file.
// A refusal is an EInvalidGraphic; anything else that escapes is a fault. The row
// reader and the reader of a file by pieces must refuse what the whole decode refuses
// and give the same rows.
#include "fuzz_support.h"
#include "graphics/picture/picture_file.h"
#include "graphics/readers/bmp_reader.h"
#include "picture_reader_check.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

using namespace minateru;

namespace {

void CheckRowsAgainstWholeDecode(std::string_view data)
{
    QImage image;
    try {
        image = ReadBmp(data);
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfMemory&) {
        return;
    }
    try {
        const TBmpRows rows{TPictureFile(std::string(data))};
        if (!rows.ReadsRows())
            return;
        if (image.isNull() || rows.Width() != image.width() || rows.Height() != image.height())
            std::abort();
        std::vector<TPixel> scratch(static_cast<std::size_t>(rows.Width()));
        for (int y = 0; y < rows.Height(); ++y) {
            if (std::memcmp(rows.Row(y, scratch.data()), image.constScanLine(y), scratch.size() * 4) != 0)
                std::abort();
        }
    } catch (const EInvalidGraphic&) {
        if (!image.isNull())
            std::abort();
    }
}

// What a decode gave, small enough to keep while the next decode runs: two pictures
// of the largest size the reader takes would not fit in the fuzzer's memory.
struct TDecoded {
    bool refused = false;
    int width = 0, height = 0, format = 0;
    std::size_t hash = 0;
    bool operator==(const TDecoded&) const = default;
};

template <typename Decode>
bool Decoded(Decode decode, TDecoded& out)
{
    try {
        const QImage image = decode();
        out = {false, image.width(), image.height(), static_cast<int>(image.format())};
        // Row by row: the padding at a line's end holds no pixel.
        const std::size_t rowBytes = (static_cast<std::size_t>(image.width()) * image.depth() + 7) / 8;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
            out.hash = out.hash * 1000003u ^ std::hash<std::string_view>{}(std::string_view(row, rowBytes));
        }
        for (const QRgb colour : image.colorTable())
            out.hash = out.hash * 1000003u ^ colour;
    } catch (const EInvalidGraphic&) {
        out = {true};
    } catch (const EOutOfMemory&) {
        return false;
    }
    return true;
}

void CheckPiecesAgainstWholeDecode(std::string_view data)
{
    TDecoded whole, pieces;
    if (!Decoded([&] { return ReadBmp(data); }, whole) ||
        !Decoded([&] { return ReadBmp(TPictureFile(std::string(data))); }, pieces))
        return;
    if (!(whole == pieces))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] { return ReadBmp(Bytes(data, size)); });
    CheckRowsAgainstWholeDecode(Bytes(data, size));
    CheckPiecesAgainstWholeDecode(Bytes(data, size));
    return 0;
}
