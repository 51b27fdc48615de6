// SPDX-License-Identifier: GPL-2.0-or-later
// The TIFF reader: the first page of a TIFF file, through Qt's TIFF plugin.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The first page, turned upright by its Orientation tag, its transparent pixels over
// black, as Format_RGB32. Its first directory is checked first, so a file whose page
// is beyond the size limit is refused before anything is decoded; libtiff then runs
// in a child under limits. Any failure raises EInvalidGraphic ("TIFF イメージは有効
// ではありません"), a missing plugin EReaderMissing.
QImage ReadTiff(std::string_view data);

// True when the file's first bytes hold the header ReadTiff takes.
bool TiffHeaderValid(std::string_view head);

}  // namespace minateru
