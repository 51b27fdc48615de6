// SPDX-License-Identifier: GPL-2.0-or-later
// The cuts: the decoder reads the header, a walk of its segments finds the frame's
// height, and one pass over the scan data checks every marker and notes the cuts.
#include "graphics/jpeg/jpeg_band_plan.h"

#include "graphics/picture/picture_file.h"

#include <algorithm>
#include <string_view>

namespace minateru {

namespace {

// n (at most 4) bytes at offset, big-endian; false past the end or on a read error.
bool ReadNumber(const TPictureFile& file, uint64_t offset, int n, uint32_t& value)
{
    char buffer[4];
    std::string_view piece;
    if (!file.Piece(offset, buffer, static_cast<std::size_t>(n), piece) || piece.size() < static_cast<std::size_t>(n))
        return false;
    value = 0;
    for (int i = 0; i < n; ++i)
        value = (value << 8) | static_cast<uint8_t>(piece[static_cast<std::size_t>(i)]);
    return true;
}

bool IsFrameHeader(uint32_t code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// The offset of the frame header's height, walking the segments from the start of
// image to the scan header, which must end where the decoder's scan data begins.
// Anything else between segments (bytes the decoder would skip, markers without a
// length) gives 0: such a file is decoded whole.
uint64_t FrameHeightField(const TPictureFile& file, uint64_t scanData)
{
    uint32_t value = 0;
    if (!ReadNumber(file, 0, 2, value) || value != 0xFFD8)
        return 0;
    uint64_t at = 2;
    uint64_t heightField = 0;
    while (at < scanData) {
        if (!ReadNumber(file, at, 1, value) || value != 0xFF)
            return 0;
        while (value == 0xFF)
            if (!ReadNumber(file, ++at, 1, value))
                return 0;
        const uint32_t code = value;
        uint32_t length = 0;
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD9) || !ReadNumber(file, at + 1, 2, length) ||
            length < 2)
            return 0;
        if (IsFrameHeader(code)) {
            if (heightField != 0)
                return 0;
            heightField = at + 4;  // after the length and the precision
        }
        at += 1 + length;
        if (code == 0xDA)
            return at == scanData ? heightField : 0;
    }
    return 0;
}

// Walks the scan data: every restart marker in order, the cuts noted, and then only
// the end of image or of the file.
bool FindCuts(const TPictureFile& file, const TJPEGLayout& layout, TJPEGBandPlan* plan)
{
    const int64_t interval = layout.restartInterval;
    const int64_t intervals = (layout.mcus + interval - 1) / interval;
    plan->cuts.assign(1, TJPEGCut{0, 0, layout.scanData});
    int64_t markers = 0;
    bool ended = false;
    const TMarkerWalk walk = WalkScanMarkers(file, layout.scanData, [&](uint8_t code, uint64_t after) {
        if (code == 0xD9) {
            ended = true;
            return false;
        }
        if (code != 0xD0 + (markers & 7) || markers >= intervals - 1)
            return false;
        ++markers;
        const int64_t mcu = markers * interval;
        if (mcu % layout.mcusPerRow == 0) {
            const int64_t row = mcu / layout.mcusPerRow * layout.mcuRowHeight;
            plan->cuts.push_back(TJPEGCut{static_cast<int>(row), static_cast<int>(markers), after});
        }
        return true;
    });
    const bool whole = walk == TMarkerWalk::FileEnd || (walk == TMarkerWalk::Stopped && ended);
    return whole && markers == intervals - 1;
}

}  // namespace

bool PlanJPEGCuts(const TPictureFile& file, TJPEGBandPlan* plan)
{
    TJPEGLayout layout;
    if (ReadJPEGLayout(file, &layout) != 0 || !layout.oneSequentialScan || layout.restartInterval <= 0 ||
        layout.mcusPerRow <= 0 || layout.mcus <= 0)
        return false;
    const uint64_t heightField = FrameHeightField(file, layout.scanData);
    uint32_t height = 0, width = 0;
    if (heightField == 0 || !ReadNumber(file, heightField, 2, height) || !ReadNumber(file, heightField + 2, 2, width) ||
        static_cast<int>(height) != layout.height || static_cast<int>(width) != layout.width)
        return false;
    plan->width = layout.width;
    plan->height = layout.height;
    plan->mcuRowHeight = layout.mcuRowHeight;
    plan->verticalContext = layout.verticalContext;
    plan->heightField = heightField;
    plan->scanData = layout.scanData;
    return FindCuts(file, layout, plan) && plan->cuts.size() >= 2;
}

std::vector<TJPEGBandRows> CutJPEGBands(const TJPEGBandPlan& plan, int bandRows)
{
    const std::vector<TJPEGCut>& cuts = plan.cuts;
    std::vector<TJPEGBandRows> bands;
    std::size_t first = 0;
    while (first < cuts.size()) {
        std::size_t next = first + 1;
        while (next < cuts.size() && cuts[next].row - cuts[first].row < bandRows)
            ++next;
        const int top = cuts[first].row;
        const int bottom = next < cuts.size() ? cuts[next].row : plan.height;
        // Upsampling down the picture makes the first row at a cut from the row above
        // it and the row below, the others from rows of their own row of MCUs and the
        // one below. So a band's decode runs a row of MCUs past its cut, which gives
        // the next band's first row too, and the next band leaves that row to it: one
        // row of MCUs decoded twice instead of two.
        const bool above = plan.verticalContext && first > 0;
        const bool below = plan.verticalContext && next < cuts.size();
        TJPEGBandRows b;
        b.first = top + (above ? 1 : 0);
        b.end = bottom + (below ? 1 : 0);
        b.band.heightField = plan.heightField;
        b.band.scanData = plan.scanData;
        b.band.dataBegin = cuts[first].offset;
        b.band.firstInterval = cuts[first].interval;
        b.band.frameHeight = (below ? std::min(plan.height, bottom + plan.mcuRowHeight) : bottom) - top;
        b.band.skipRows = above ? 1 : 0;
        if (b.first < b.end)  // a last band of one row is the row the band above made
            bands.push_back(b);
        first = next;
    }
    return bands;
}

}  // namespace minateru
