// SPDX-License-Identifier: GPL-2.0-or-later
// The high-quality resampler: each new pixel an area-weighted bilinear sample, in
// 1/1024 pixel units, of a working copy of the old image, with progress texts.
#pragma once

#include "graphics/rows/row_sink.h"
#include "graphics/rows/row_source.h"
#include "imaging/bitmap_ex.h"
#include "imaging/pixels.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace minateru {

// The sample at (X, Y) in source pixel units: a one-pixel box around the point,
// weighted over the four pixels under it; outside the source counts as black.
void SampleBilinear(const TBitmap& source, TRGBValues& V, double X, double Y);

// Resizes the bitmap to W × H (or fits it into that box with keepAspect) and
// refills it from a copy of its old content. A size of 0 after the resize raises
// EZeroDivide; fitting an empty bitmap raises EDivByZero.
void ResampleBitmap(TBitmapEx& bitmap, int32_t W, int32_t H, bool keepAspect);

// The same for a bitmap whose picture comes as rows (32-bit device format): the
// bitmap has the picture's size and is resized and filled as ResampleBitmap does,
// with the same pixels, texts and failures, while the picture is never held whole.
// sink, when given, is told of each band of finished rows from the top, on the
// caller's thread, before the bitmap takes the result over.
void ResampleBitmapFromRows(TBitmapEx& bitmap, TForwardRows& picture, int32_t W, int32_t H, bool keepAspect,
                            TRowSink* sink = nullptr);

// The same, one SampleBilinear and one SetPixelRGB a pixel: the definition the
// fast path is held to.
void ResampleBitmapLiteral(TBitmapEx& bitmap, int32_t W, int32_t H, bool keepAspect);

// The progress text of row y of height rows.
std::string ResampleProgressText(int32_t y, int32_t height);
// The text that ends every resampling that succeeds.
inline constexpr std::string_view ResampleDoneText = "完了";

}  // namespace minateru
