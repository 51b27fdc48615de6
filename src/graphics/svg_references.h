// SPDX-License-Identifier: GPL-2.0-or-later
// SVG closed to the outside: what a converter wrote from a file's text may name any
// local file or address, and the renderer would load it.
#pragma once

#include <QByteArray>
#include <string_view>

namespace minateru {

// Copies svg without the elements that refer outside the document (an href that is
// neither "#..." nor "data:...") and what they hold, and without a document type.
// False when svg is not well-formed XML.
bool WithoutOutsideReferences(std::string_view svg, QByteArray& out);

}  // namespace minateru
