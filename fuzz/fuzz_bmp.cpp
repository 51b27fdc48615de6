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

void CheckPiecesAgainstWholeDecode(std::string_view data)
{
    QImage whole, pieces;
    bool wholeRefused = false, piecesRefused = false;
    try {
        whole = ReadBmp(data);
    } catch (const EInvalidGraphic&) {
        wholeRefused = true;
    } catch (const EOutOfMemory&) {
        return;
    }
    try {
        pieces = ReadBmp(TPictureFile(std::string(data)));
    } catch (const EInvalidGraphic&) {
        piecesRefused = true;
    } catch (const EOutOfMemory&) {
        return;
    }
    if (wholeRefused != piecesRefused || pieces != whole)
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
