// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF reader: the first frame of a GIF file, through Qt's own GIF reader.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The first frame as the picture: the logical screen with that frame drawn on it,
// its transparent pixels over black, as Format_RGB32. The file's blocks up to the end
// of the first frame are checked first, so a file cut before it or one whose screen
// is beyond the size limit is refused before anything is decoded; any failure raises
// EInvalidGraphic ("GIF イメージは有効ではありません"), a missing reader EReaderMissing.
QImage ReadGif(std::string_view data);

// True when the file's first bytes hold the header ReadGif takes.
bool GifHeaderValid(std::string_view head);

}  // namespace minateru
