// SPDX-License-Identifier: GPL-2.0-or-later
// SVG closed to the outside: the renderer loads any local file or address an SVG
// names, so an SVG made from a file keeps only its own parts and data: pictures.
#pragma once

#include <QByteArray>
#include <string_view>

namespace minateru {

// Copies svg without the elements that refer outside the document (an href that is
// neither "#..." nor "data:...") and what they hold, and without a document type.
// False when svg is not well-formed XML.
bool WithoutOutsideReferences(std::string_view svg, QByteArray& out);

}  // namespace minateru
