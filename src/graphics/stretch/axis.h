// SPDX-License-Identifier: GPL-2.0-or-later
// The plan of one axis of a scaling, as every scaler makes it once and its loops
// read it: for each target pixel, the run of source pixels it is made of and the
// weight of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace minateru {

// Count source pixels from First; their weights start at Weights in the plan's list.
struct TTaps {
    int32_t First = 0;
    int32_t Count = 0;
    uint32_t Weights = 0;
};

// The area average's runs cover what its pixel overlaps; the bilinear sample's are
// two neighbours (one where the source is one pixel wide); the nearest pixel's one.
struct TAxisPlan {
    std::vector<TTaps> Pixels;
    std::vector<int32_t> Weights;
    int32_t LargestWeight = 0;

    std::size_t Size() const { return Pixels.size(); }
    // The weight of source pixel p for target pixel t; 0 outside its run.
    int32_t WeightAt(std::size_t t, int32_t p) const
    {
        const TTaps& taps = Pixels[t];
        const int32_t i = p - taps.First;
        return i >= 0 && i < taps.Count ? Weights[taps.Weights + static_cast<std::size_t>(i)] : 0;
    }
    // Adds target pixel t's run; weights is Count weights.
    void Add(int32_t first, const int32_t* weights, int32_t count)
    {
        Pixels.push_back({first, count, static_cast<uint32_t>(Weights.size())});
        for (int32_t i = 0; i < count; ++i) {
            Weights.push_back(weights[i]);
            LargestWeight = weights[i] > LargestWeight ? weights[i] : LargestWeight;
        }
    }
};

// Target pixel t of targetSize covers [t, t + 1) × sourceSize / targetSize of the
// source: each source pixel under it weighs its overlap, in units of 1/targetSize
// pixel, so every weight is a whole number and a pixel's weights sum to sourceSize.
TAxisPlan AreaAxis(int sourceSize, int targetSize);

// Target pixel t of targetSize shows source pixel (2t + 1) × sourceSize / (2 targetSize):
// the one under its centre, weight 1.
TAxisPlan NearestAxis(int sourceSize, int targetSize);

}  // namespace minateru
