// SPDX-License-Identifier: GPL-2.0-or-later
// The libpng calls behind TPNGImage, in C-style frames: libpng's errors come back as
// a result, so no C++ exception crosses its frames. The file is read as libpng asks
// for it, never held whole.
#pragma once

#include <cstdint>

namespace minateru {

class TPictureFile;

// Where a decode puts the stored rows: rowAt gives room for row y (4 bytes a pixel),
// which holds the row as Format_RGB32 words over black once rowDone(y) is told; false
// from rowDone stops the decode. An interlaced file fills its rows in several passes,
// so each row must stay where rowAt put it until the decode ends, and the rows are
// done only then.
struct TPNGTarget {
    int width = 0;
    int height = 0;
    void* context = nullptr;
    std::uint8_t* (*rowAt)(void* context, int y) = nullptr;
    bool (*rowDone)(void* context, int y) = nullptr;
    // Rows done so far, also after an error.
    int rowsDone = 0;
};

inline constexpr int PNGDecoded = 0;
inline constexpr int PNGFailed = 1;
inline constexpr int PNGStopped = 2;

// Decodes the file's image; PNGFailed for anything libpng refuses (a size other than
// the target's included), PNGStopped when rowDone stopped it.
int DecodePNG(const TPictureFile& file, TPNGTarget* target);

// A decode that hands on one row at a time, for a file that is not interlaced.
struct TPNGStream;

// Nullptr when libpng refuses the header, the size is not width × height, or the
// file is interlaced (its rows come in passes over the whole picture).
TPNGStream* OpenPNGStream(const TPictureFile& file, int width, int height);
// The next row into row (4 bytes a pixel, Format_RGB32 words over black);
// PNGDecoded or PNGFailed, after which the stream reads no more.
int ReadPNGRow(TPNGStream* stream, std::uint8_t* row);
void ClosePNGStream(TPNGStream* stream);

}  // namespace minateru
