// SPDX-License-Identifier: GPL-2.0-or-later
// The WebP reader: the first frame of a WebP file, through Qt's WebP plugin.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The first frame, turned upright by the orientation of the file's EXIF chunk, its
// transparent pixels over black, as Format_RGB32. The file's chunks are checked
// first, so a cut file or one whose canvas is beyond the size limit is refused
// before anything is decoded; any failure raises EInvalidGraphic ("WebP イメージは
// 有効ではありません"), a missing plugin EReaderMissing.
QImage ReadWebp(std::string_view data);

// True when the file's first bytes hold the header ReadWebp takes.
bool WebpHeaderValid(std::string_view head);

}  // namespace minateru
