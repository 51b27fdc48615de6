// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader: a Windows or OS/2 bitmap file, or the bare device-independent
// bitmap an icon holds, decoded from its bytes into an image.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace minateru {

class TPictureFile;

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

// An uncompressed .bmp file a row at a time, for callers that need no image of it:
// ReadBmp's rules and pixels without its copy of the whole picture. The constructors
// refuse what ReadBmp refuses, with its error; only an RLE stream is checked by the
// whole decode alone, so an RLE file gives no rows (ReadsRows is false) and ReadBmp
// reads it.
class TBmpRows {
public:
    // The whole file, which must outlive the reader.
    explicit TBmpRows(std::string_view data);
    // The file's first bytes (its headers at least: the first 64 KiB always hold
    // them) and its size, for a caller that reads each row's bytes itself (RowOffset,
    // RowBytes) and decodes them (DecodeRow). ReadsRows is false too when head ends
    // before the first row; the whole file is needed then.
    TBmpRows(std::string_view head, uint64_t fileSize);
    ~TBmpRows();

    bool ReadsRows() const { return state_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Where row y from the top starts in the file, and the bytes it takes.
    uint64_t RowOffset(int y) const;
    std::size_t RowBytes() const;
    // A row's bytes as Format_RGB32 words, Width() of them.
    void DecodeRow(const unsigned char* bytes, uint32_t* out) const;
    // Row y from the top of a reader made from the whole file. Each of these is
    // callable from several threads at once.
    void Row(int y, uint32_t* out) const;

private:
    // file: the whole file when it is in memory, else null.
    TBmpRows(std::string_view head, uint64_t fileSize, const unsigned char* file);

    struct TState;
    std::unique_ptr<TState> state_;
    int width_ = 0;
    int height_ = 0;
};

// What an icon's DIB declares, read without decoding it. False when the header is malformed.
struct TDibInfo {
    int width = 0;
    int height = 0;  // of the picture, without the AND mask
    int bitCount = 0;
};
bool ReadIconDibInfo(std::string_view dib, TDibInfo& info);

// A DIB as an icon holds it: info header, palette, colour bits, then the 1-bit AND
// mask, with a header height that counts both. Gives Format_ARGB32_Premultiplied:
// a 32-bit image's own alpha when it has any, else the AND mask (a missing mask is
// opaque). Raises EInvalidGraphic (Msg::InvalidIcon).
QImage ReadIconDib(std::string_view dib);

}  // namespace minateru
