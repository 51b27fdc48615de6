// SPDX-License-Identifier: GPL-2.0-or-later
// The icon reader: one image of a .ico file, a DIB with its AND mask or an embedded
// PNG, decoded from the file's bytes.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The image that shows the icon best: the largest, and of those the deepest colour
// depth (a PNG image counts as 32 bits), the first in the directory on a tie. Images
// whose headers cannot be read are passed over. Gives Format_ARGB32_Premultiplied.
// A malformed file, a damaged chosen image or one beyond the size limit raise
// EInvalidGraphic (Msg::InvalidIcon).
QImage ReadIcon(std::string_view data);

// True when the file's first bytes hold the directory header ReadIcon takes.
bool IconHeaderValid(std::string_view head);

}  // namespace minateru
