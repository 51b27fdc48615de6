// SPDX-License-Identifier: GPL-2.0-or-later
// The largest picture a reader accepts. A file that declares more is refused as
// invalid before anything of its size is allocated, and a file larger than such a
// picture's before its body is read.
#pragma once

#include <QImageReader>
#include <cstdint>

namespace minateru {

// 32767 on a side keeps every row length and coordinate inside 32-bit arithmetic
// (the composer and the resampler work in it); 2^28 pixels is 1 GiB at 4 bytes a pixel.
inline constexpr std::int64_t kMaxPictureSide = 32767;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

// The largest picture file a reader takes: twice the largest picture's pixels at 4
// bytes each, far more than any such picture's file needs, compressed or not. A larger
// file is refused once its header is read, before its body.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(kMaxPicturePixels) * 8;

inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// Qt's image readers refuse more than 128 MB by default, below the limit above:
// pictures that the program allows must not fail in a decoder Qt provides.
inline void RaiseQtAllocationLimit()
{
    constexpr int kMegabytes = int(kMaxPicturePixels * 4 >> 20);
    if (QImageReader::allocationLimit() != kMegabytes)
        QImageReader::setAllocationLimit(kMegabytes);
}

}  // namespace minateru
