// SPDX-License-Identifier: GPL-2.0-or-later
// A JPEG decode spread over the row threads: a file with restart markers that allow
// it is cut into bands (jpeg_band_plan.h), each decoded by libjpeg on its own, which
// give the bytes of the decode of the whole file. Every other file, and a decode that
// is scaled or quantised, is decoded as a whole.
#pragma once

#include "graphics/jpeg/jpeg_decode.h"
#include "graphics/rows/row_source.h"

#include <memory>

namespace minateru {

class TPictureFile;

// As DecodeJPEG into target->bits: the same rows, and on an error the same code and
// the rows before the first band that failed.
int DecodeJPEGInBands(const TPictureFile& file, const TJPEGOptions& options, TJPEGTarget* target);

// The rows of the decode in bands, handed on in order as the bands are done, with a
// few bands in flight. nullptr with banded false where the file is not cut (decode it
// as a whole); nullptr with banded true and code when the first band failed before
// its first row.
std::unique_ptr<TForwardRows> OpenJPEGBandRows(const TPictureFile& file, int width, int height,
                                               const TJPEGOptions& options, int& code, bool& banded);

// Fixes the rows of a band (tests): at least that many where the cuts allow; 0 goes
// back to the sizes chosen for the picture.
void SetJPEGBandRows(int rows);

}  // namespace minateru
