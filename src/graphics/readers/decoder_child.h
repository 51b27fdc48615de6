// SPDX-License-Identifier: GPL-2.0-or-later
// Decoders of outside libraries that a hostile file can crash, hang or make allocate
// without end (libtiff, libheif and its codecs, Qt's SVG renderer) run in a child
// under limits, which sends the upright picture back a row at a time.
#pragma once

#include "platform/process/isolated.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace minateru {

// In the child: makes row y of the picture (Format_RGB32 words) into out.
using TRowMaker = std::function<void(int y, std::uint32_t* out)>;

// In the child, once the picture's size is known: the processor time that decoding
// and sending that many pixels takes, on top of the child's start.
void GrantDecodeTime(int width, int height);

// In the child: the picture of width × height, row by row as rowAt makes them;
// false once the parent has gone. The size must be within the picture limits.
bool SendRows(const TIsolatedWrite& write, int width, int height, const TRowMaker& rowAt);
// The same for a picture held whole (Format_RGB32).
bool SendImage(const TIsolatedWrite& write, const QImage& image);

// Runs decode in a child under the decoders' limits: the picture it sent, as
// Format_RGB32, or a null image when it failed, crashed or passed a limit.
QImage DecodeIsolated(const std::function<void(const TIsolatedWrite&)>& decode);

}  // namespace minateru
