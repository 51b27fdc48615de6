// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows metafile reader: a .wmf file, with or without its placeable header,
// rendered to an image by libwmf.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The picture's pixel size is libwmf's display size at 96 dots per inch: for a
// placeable file its bounding box in its own units per inch, otherwise the extent
// the records draw. Rendered on white, as Format_RGB32. The record chain is checked
// before libwmf sees it; a malformed file, a failed rendering or a size beyond the
// limit raise EInvalidGraphic (Msg::InvalidMetafile).
QImage ReadWmf(std::string_view data);

// True when the file's first bytes hold the headers ReadWmf takes.
bool WmfHeaderValid(std::string_view head);

}  // namespace minateru
