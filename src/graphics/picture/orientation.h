// SPDX-License-Identifier: GPL-2.0-or-later
// The orientation a picture's EXIF data or a TIFF's own tag records: how the stored
// pixels turn to be seen upright, and the turning itself.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>

namespace minateru {

// 1 (as stored) to 8, numbered as the EXIF Orientation tag numbers them.
inline constexpr int kUpright = 1;

// The Orientation tag of the first image directory of TIFF-structured bytes (an
// EXIF block, with or without its "Exif\0\0" mark, or a TIFF file); kUpright when
// there is none or it holds no value from 1 to 8.
int TiffOrientation(std::string_view tiff);

// The orientation of a JPEG file's EXIF segment, found among its first bytes.
int JpegOrientation(std::string_view head);

// True when the orientation turns the picture a quarter, so its sides swap.
inline bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Row y of a stored picture of width × height, 32-bit pixels, put where it belongs in
// upright, which has the upright size: for a decoder that makes the stored rows.
void PutUprightRow(QImage& upright, const std::uint32_t* row, int y, int width, int height, int orientation);

// Row y of the upright picture gathered from stored (32-bit pixels) into out, which
// holds a row of the upright width: for a sender that needs no upright copy.
void UprightRow(const QImage& stored, int orientation, int y, std::uint32_t* out);

// The picture turned upright: itself for kUpright, in place where only mirrored or
// turned half, else a new image (the old one released). Raises EOutOfMemory when
// there is no room for it.
QImage Upright(QImage image, int orientation);

}  // namespace minateru
