// SPDX-License-Identifier: GPL-2.0-or-later
// The libjpeg calls behind TJPEGImage, in C-style frames: the library's fatal
// errors come back as error numbers, so no C++ exception crosses libjpeg's frames.
// The file is read as the decoder asks for it, never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace minateru {

class TPictureFile;

struct TJPEGHeader {
    int width = 0;
    int height = 0;
};

// Where a decode puts its pixels: rows of QImage::Format_RGB32 memory (blue, green,
// red, 0xFF), allocated by the caller at the decoded size, and scratch memory of
// at least 4 bytes per pixel of one row.
struct TJPEGTarget {
    uint8_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    uint8_t* scratch = nullptr;
    // Rows written so far, also after an error.
    int rowsDone = 0;
    // A streamed decode leaves bits unset: rowAt gives where row y goes (it may wait
    // for room), and rowDone, told the rows finished so far, returns false to stop.
    void* context = nullptr;
    uint8_t* (*rowAt)(void* context, int y) = nullptr;
    bool (*rowDone)(void* context, int rows) = nullptr;
};

// Codes of a streamed decode besides the decoder's own: stopped by rowDone, and a
// file whose end could still raise an error after rows were handed on, which the
// caller must decode whole instead (nothing was handed on).
inline constexpr int JPEGStopped = -2;
inline constexpr int JPEGNeedsWholeDecode = -3;

struct TJPEGOptions {
    int scaleDenom = 1;          // 1, 2, 4 or 8
    bool quantize = false;       // 236 colours, for displays of 8 bits or fewer
    bool fullQuality = true;     // float IDCT and block smoothing; off for previews
};

// Each returns 0 on success or the decoder's error number (its message code). A read
// error of the file is the decoder's JERR_FILE_READ; at the file's end the decoder
// warns and finds an end marker, as it does at the end of bytes in memory.
int ReadJPEGHeader(const TPictureFile& file, TJPEGHeader* header);
// The output size of a decode at 1/scaleDenom.
int ScaledJPEGSize(const TPictureFile& file, int scaleDenom, TJPEGHeader* header);
int DecodeJPEG(const TPictureFile& file, const TJPEGOptions* options, TJPEGTarget* target);

// What a decode in bands needs to know of a file, as the decoder reads its header.
struct TJPEGLayout {
    int width = 0;
    int height = 0;
    // Sequential, Huffman-coded, every component in its one scan.
    bool oneSequentialScan = false;
    int restartInterval = 0;  // MCUs, 0 without restart markers
    int mcuRowHeight = 0;     // pixel rows of one row of MCUs
    int mcusPerRow = 0;       // MCUs in one such row
    int64_t mcus = 0;         // MCUs in the scan
    // A component is sampled more coarsely down the picture than another, so the rows
    // at a band's edges are made with the rows beyond them.
    bool verticalContext = false;
    uint64_t scanData = 0;    // the file's offset of the scan's entropy-coded data
};

int ReadJPEGLayout(const TPictureFile& file, TJPEGLayout* layout);

// How a walk of entropy-coded data ended.
enum class TMarkerWalk { Stopped, FileEnd, ReadError };

// Walks entropy-coded data from offset: each marker but a stuffed byte and fill bytes
// goes to marker with the offset just past it, until marker returns false.
TMarkerWalk WalkScanMarkers(const TPictureFile& file, uint64_t offset,
                            const std::function<bool(uint8_t code, uint64_t after)>& marker);

// One band of a single-scan file, decoded alone: the file's header up to its scan
// data, with the frame's height (the two bytes at heightField) set to frameHeight,
// then the file from dataBegin, which begins restart interval firstInterval of the
// scan. Its first skipRows rows are left out (a row that upsampling made without the
// row above it); the target gets the target->height rows after them. Bands that
// cover a picture give the rows of the decode of the whole file, as long as each
// dataBegin follows the marker that ends the interval before it.
struct TJPEGBand {
    uint64_t heightField = 0;
    uint64_t scanData = 0;
    uint64_t dataBegin = 0;
    int firstInterval = 0;
    int frameHeight = 0;
    int skipRows = 0;
};

// Returns as DecodeJPEG does; into target->bits (rowAt unused), and a rowDone that
// returns false stops it with JPEGStopped.
int DecodeJPEGBand(const TPictureFile& file, const TJPEGBand& band, const TJPEGOptions* options, TJPEGTarget* target);

// Raises what an error number of the functions above stands for: EJPEG ("JPEG エラー
// #%d"), or EOutOfMemory when the decoder ran out of memory. Never inside them.
[[noreturn]] void RaiseJPEGError(int code);

}  // namespace minateru
