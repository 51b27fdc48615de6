// SPDX-License-Identifier: GPL-2.0-or-later
// The halftone stretch: an exact area average, each target pixel the mean of the
// source area that maps onto it, with fractional coverage at the edges.
#pragma once

#include "graphics/rows/row_sink.h"
#include "graphics/rows/row_source.h"

#include <QImage>

namespace minateru {

// source is Format_RGB32; the result is width × height in Format_RGB32 or
// Format_BGR888. Each channel is rounded to the nearest value.
QImage AreaAverageStretch(const QImage& source, int width, int height, QImage::Format format);

// The same from rows handed over one at a time (each asked for once, from the top),
// so that only a few rows of the source are held at once. sink, when given, is told
// of each band of finished rows.
QImage AreaAverageStretchRows(TForwardRows& source, int width, int height, QImage::Format format,
                              TRowSink* sink = nullptr);

}  // namespace minateru
