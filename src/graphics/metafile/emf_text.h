// SPDX-License-Identifier: GPL-2.0-or-later
// What an EMF's text may become in the converter's SVG: text, never markup. The
// converter pastes a text record's characters into a CDATA section and a font's face
// name into an attribute, both as they are, so either could close what holds it and
// write elements of its own (a data: picture drawn over the whole metafile).
#pragma once

#include <string>
#include <string_view>

namespace minateru {

// In an EMF whose record chain is checked: the characters of the font records' face
// names that could end an attribute (", &, <, >) become blanks. False when a font
// record is too short to hold its face name, which the converter then reads from
// the record after it.
bool DefuseFaceNames(std::string& emf);

// A prefix for the converter's element names that no file can know, new every call.
std::string TextMarkPrefix();

// The converter's SVG, written with prefix on its element names, as it writes it
// without one, except that each text element's content is escaped character data:
// the converter's own closing tag, which the text cannot forge, ends it. False when
// a text element is not in the converter's form.
bool TextAsText(std::string_view svg, std::string_view prefix, std::string& out);

}  // namespace minateru
