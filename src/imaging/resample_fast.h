// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler's fast path: the same arithmetic as SampleBilinear, with the
// weights worked out once a column and once a row and the pixels read in place.
#pragma once

#include "graphics/bitmap/bitmap.h"
#include "graphics/rows/row_source.h"

#include <functional>

namespace minateru {

// True when the fast path can read and write the bitmap's rows directly: a 32-bit
// device bitmap or a 24-bit one, with pixels. The target keeps the source's format.
bool CanResampleFast(const TBitmap& bitmap);

// Fills every pixel of target from source at the scale factors, the rows split over
// threads; beforeRow runs on the caller's thread for every row in order, as its
// band is done.
void ResampleFast(const TBitmap& source, TBitmap& target, double sx, double sy,
                  const std::function<void(int32_t row)>& beforeRow);

// The same from a 32-bit source handed over a row at a time into a Format_RGB32
// image; beforeRow runs at the start of each row.
void ResampleFastRows(TForwardRows& source, QImage& target, double sx, double sy,
                      const std::function<void(int32_t row)>& beforeRow);

}  // namespace minateru
