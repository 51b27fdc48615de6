// SPDX-License-Identifier: GPL-2.0-or-later
// Where a JPEG file may be cut into bands that the decoder can decode each alone: at
// the restart markers of its one scan that begin a row of MCUs. The decoder begins
// every restart interval afresh, so a band that starts there decodes as the whole
// file does; only a file whose markers are all there and in order, with nothing but
// its end after them, is cut, so that no band can start where the whole decode
// would not.
#pragma once

#include "graphics/jpeg/jpeg_decode.h"

#include <cstdint>
#include <vector>

namespace minateru {

class TPictureFile;

// A place to cut: the first pixel row after it, the restart interval that begins
// there, and the file's offset of that interval's data.
struct TJPEGCut {
    int row = 0;
    int interval = 0;
    uint64_t offset = 0;
};

struct TJPEGBandPlan {
    int width = 0;
    int height = 0;
    int mcuRowHeight = 0;
    bool verticalContext = false;
    uint64_t heightField = 0;  // the offset of the frame header's height
    uint64_t scanData = 0;
    std::vector<TJPEGCut> cuts;  // in order, the first at row 0
};

// The cuts of a file. False where it has fewer than two, or cannot be cut at all (no
// restart markers, several scans, arithmetic coding, a marker missing, out of order
// or unexpected, a header that is not plain segments).
bool PlanJPEGCuts(const TPictureFile& file, TJPEGBandPlan* plan);

// A band: the rows [first, end) of the picture its decode gives, and how to decode
// them. The bands' rows follow one another from the top to the bottom.
struct TJPEGBandRows {
    int first = 0;
    int end = 0;
    TJPEGBand band;
};

// The plan's cuts in bands of at least bandRows rows each where the cuts allow (the
// last may be shorter), each decoding the rows below it that its last row needs.
std::vector<TJPEGBandRows> CutJPEGBands(const TJPEGBandPlan& plan, int bandRows);

}  // namespace minateru
