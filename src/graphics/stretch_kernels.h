// The inner loops of the area-average stretch: one source row reduced along x, and
// one target row summed along y and rounded, in a portable and an AVX2 form.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// One axis of the stretch: a target pixel covers sourceSize units of a source laid
// out at targetSize units a pixel, so every overlap is a whole number.
struct TStretchAxis {
    std::vector<int32_t> first;     // the first source pixel under each target pixel
    std::vector<int32_t> count;     // how many
    std::vector<uint32_t> offset;   // where their overlaps start in weights
    std::vector<int32_t> weights;
    int32_t largestWeight = 0;
};

TStretchAxis StretchAxis(int sourceSize, int targetSize);

// Reduces one source row of 32-bit pixels: four sums a target pixel (blue, green,
// red, unused), each the overlap-weighted sum of its pixels. The sums are whole
// numbers below 2^24 for any source up to 65792 pixels wide, so held exactly.
void ReduceRowPortable(const uint32_t* row, const TStretchAxis& x, float* out);
// The same for target pixel t alone, its four sums at out.
void ReduceSpanPortable(const uint32_t* row, const TStretchAxis& x, std::size_t t, float* out);

// The first row of a target row sets the sums; the others add to them.
void AddWeightedPortable(float* sums, const float* reduced, float weight, std::size_t n, bool first);

// The sums of one target row into its pixels, 3 bytes (BGR888) or 4 (RGB32) each.
void FinishRowPortable(const float* sums, float inverse, int width, bool bgr, uint8_t* out);

// The AVX2 row pass reads each target pixel's source pixels four at a time; a
// window wider than what it covers gets weight 0 on the extra pixels.
struct TQuadPlan {
    std::vector<int32_t> start;     // the window's first source pixel; -1: portable
    std::vector<int32_t> quads;     // groups of four in the window
    std::vector<uint32_t> offset;   // in weights, 8 words a group
    std::vector<int32_t> weights;   // two 16-bit overlaps a word, as madd wants them
};

bool HaveStretchAVX2();
// Empty when the overlaps do not fit 16 bits.
TQuadPlan QuadPlan(const TStretchAxis& x, int sourceWidth);
void ReduceRowAVX2(const uint32_t* row, const TStretchAxis& x, const TQuadPlan& plan, float* out);
void AddWeightedAVX2(float* sums, const float* reduced, float weight, std::size_t n, bool first);
void FinishRowAVX2(const float* sums, float inverse, int width, bool bgr, uint8_t* out);

// The stretch with the AVX2 loops allowed or not; AreaAverageStretch allows them
// where the processor has them. Both give the same bytes.
QImage AreaAverageStretchWith(const QImage& source, int width, int height, QImage::Format format, bool simd);
