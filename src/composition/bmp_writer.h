// SPDX-License-Identifier: GPL-2.0-or-later
// The wallpaper file: a BMP with the 40-byte info header, rows bottom-up padded to
// 4 bytes, at the bitmap's own bit depth (24, 32, 16 as 5-5-5, or 8, 4, 1 with
// their colour table).
#pragma once

#include "graphics/bitmap/bitmap.h"
#include "graphics/rows/row_sink.h"
#include "platform/files/safe_save.h"

#include <cstdint>
#include <string>
#include <vector>

namespace minateru {

struct TBMPLayout {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    uint32_t stride = 0;       // bytes a row, padding included
    uint32_t colourCount = 0;  // entries of the colour table (8 bits or fewer)
    uint32_t offBits = 0;      // 54 plus the colour table
    uint32_t sizeImage = 0;
    uint32_t fileSize = 0;
};

// A bitmap without pixels has no layout: raises EInvalidGraphic.
TBMPLayout BMPLayoutOf(const TBitmap& bitmap);

// The whole file in memory.
std::string EncodeBMP(const TBitmap& bitmap);

// Writes the file by the safe save: a failed write leaves an old regular file as it
// was, and links, FIFOs and devices are written in place, never replaced. A destination that cannot be created
// raises EFCreateError with the path; a failed write raises EWriteError.
void SaveBitmapFile(const TBitmap& bitmap, const std::string& path);

// The file of a 32-bit device or a 24-bit bitmap written while its rows are made,
// from the top a band at a time, into the temporary file that replaces the
// destination, so the writing and the disk's work overlap the composition. A
// destination that would be written in place is never touched before the picture is
// whole. Anything it cannot do (no temporary file, a failed write, rows out of
// order) ends the stream; Finish then says so, and the caller saves the whole bitmap
// as before, which raises what a save raises.
class TBMPRowStream : public TRowSink {
public:
    explicit TBMPRowStream(std::string path) : path_(std::move(path)) {}
    // Rows [first, end) of image (Format_RGB32 or Format_BGR888, the bitmap's final
    // size and storage) are final.
    void Rows(const QImage& image, int first, int end) override;
    // A result of width × height at bits (32 or 24) told a row at a time from the
    // top, for rows that are never held together: Begin opens the file, each Row
    // hands on the next row in the bitmap's storage. False once the stream has ended.
    bool Begin(int width, int height, int bits);
    bool Row(const uint8_t* row);
    // Puts the file in place when every row of the bitmap went out; false, with the
    // temporary file removed, otherwise. A failed commit raises EWriteError.
    bool Finish(const TBitmap& bitmap);

private:
    void Fail();

    std::string path_;
    TSafeFile file_;
    TBMPLayout layout_;
    std::vector<uint8_t> block_;
    int blockEnd_ = 0;  // the row after the block's last
    int done_ = 0;      // rows told
    bool begun_ = false;
    bool failed_ = false;
};

}  // namespace minateru
