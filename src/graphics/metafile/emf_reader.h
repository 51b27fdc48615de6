// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile reader: a .emf file rendered to an image through libemf2svg
// and Qt's SVG renderer.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The picture's pixel size is the header's frame (in 0.01 mm) at 96 dots per inch,
// rounded; a header with an empty frame gives its bounds in device pixels instead.
// Rendered on a transparent ground, as Format_ARGB32_Premultiplied; EMF+ records are
// left to the plain EMF records that accompany them. The header and the record chain
// are checked before the converter sees them; a malformed file, a failed conversion
// or a size beyond the limit raise EInvalidGraphic (Msg::InvalidMetafile).
QImage ReadEmf(std::string_view data);

// True when the file's first bytes hold the header ReadEmf takes.
bool EmfHeaderValid(std::string_view head);

}  // namespace minateru
