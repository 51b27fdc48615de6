// The wallpaper file: a BMP with the 40-byte info header, rows bottom-up padded to
// 4 bytes, at the bitmap's own bit depth (24, 32, 16 as 5-5-5, or 8, 4, 1 with
// their colour table).
#pragma once

#include "graphics/bitmap.h"

#include <cstdint>
#include <string>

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

}  // namespace minateru
