// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader: a Windows or OS/2 bitmap file, decoded into an image or read a row
// at a time.
#pragma once

#include "graphics/picture/graphic.h"
#include "graphics/picture/picture_file.h"
#include "graphics/rows/row_source.h"

#include <QImage>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace minateru {

// A whole .bmp file, file header first: 1, 4, 8, 16, 24 and 32 bits a pixel, RLE4,
// RLE8, bit fields, bottom-up or top-down rows, the 12-byte core header and the 40-byte
// to V5 info headers. Gives Format_RGB32: an alpha channel is ignored, as the desktop
// shows a bitmap opaque. Malformed data, a compression it does not know (embedded JPEG
// or PNG) or a picture beyond the size limit raise EInvalidGraphic (Msg::InvalidBitmap).
QImage ReadBmp(std::string_view data);
// The same from a file that is not held whole: the headers decide first, then a file
// larger than any picture the limit allows is refused, and the rows are read a piece
// at a time (an RLE file is read whole). A read error raises EReadError.
QImage ReadBmp(const TPictureFile& file);

// An uncompressed .bmp file's rows, each read and decoded as it is asked for, for
// callers that need no image of it: ReadBmp's rules and pixels without its copy of
// the whole picture. The constructor refuses what ReadBmp refuses, with its error,
// and raises EReadError when the headers cannot be read. Only an RLE stream is
// checked by the whole decode alone, so an RLE file gives no rows (ReadsRows is
// false), nor does a file whose first row lies beyond its head (TPictureFile::Head);
// ReadBmp reads those.
class TBmpRows : public TRandomRows {
public:
    explicit TBmpRows(TPictureFile file);
    ~TBmpRows() override;

    bool ReadsRows() const { return state_ != nullptr; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Row y from the top; a row the file no longer holds (it became shorter) is black.
    const TPixel* Row(int y, TPixel* scratch) const override;
    bool RowsRead() const override { return !failed_; }

private:
    struct TState;
    TPictureFile file_;
    std::unique_ptr<TState> state_;
    int width_ = 0;
    int height_ = 0;
    mutable std::atomic<bool> failed_{false};
};

// A .bmp file as a picture. Its headers are read and checked at load as ReadBmp
// checks them; an uncompressed file's pixels are decoded whole when they are first
// needed and kept, and until then are handed over a row at a time by Rows, so an
// apply that writes the picture as it is never holds it. An RLE file, and one whose
// first row lies beyond its head, are decoded whole at load, as ReadBmp does.
class TBmpPicture : public TGraphic {
public:
    // Raises what ReadBmp raises for the headers and the size.
    explicit TBmpPicture(TPictureFile file);
    ~TBmpPicture() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Raises what ReadBmp raises (a read error, no memory) and is tried again then.
    const QImage& FullImage() const override;
    // nullptr once the whole decode is made. A row that cannot be read raises EReadError.
    std::unique_ptr<TForwardRows> Rows() const override;

private:
    mutable TPictureFile file_;
    int width_ = 0;
    int height_ = 0;
    mutable bool decoded_ = false;
    mutable QImage image_;
};

// A .bmp file's rows for a reader that wants any of them in any order: the file's
// own rows where TBmpRows reads them, else the whole decode's. Raises what ReadBmp
// raises.
std::unique_ptr<TRandomRows> ReadBmpRows(const TPictureFile& file);

}  // namespace minateru
