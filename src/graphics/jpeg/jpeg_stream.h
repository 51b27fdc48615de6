// SPDX-License-Identifier: GPL-2.0-or-later
// A JPEG picture's rows as the decoder gives them: libjpeg runs on a thread of its own
// into a small ring of rows, so the composition works while the next rows decode.
#pragma once

#include "graphics/jpeg/jpeg_decode.h"
#include "graphics/rows/row_source.h"

#include <memory>

namespace minateru {

class TPictureFile;

// Starts the decode and waits until its first row is there. nullptr when no row
// came: a decoder error at the start, or a file that must be decoded whole
// (JPEGNeedsWholeDecode); code tells which.
std::unique_ptr<TForwardRows> OpenJPEGRows(const TPictureFile& file, int width, int height,
                                           const TJPEGOptions& options, int& code);

}  // namespace minateru
