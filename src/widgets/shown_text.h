// SPDX-License-Identifier: GPL-2.0-or-later
// The program's messages in the user's language where they are shown or printed.
// Every layer composes its messages as 8-bit Japanese text, which is what is raised,
// stored and compared; a text is put into the other language only on its way out.
#pragma once

#include "types/message_pattern.h"

#include <span>
#include <string>
#include <string_view>

namespace minateru {

// The message as the user reads it: in English, a text that one of the program's
// message patterns composed, the pattern's translation holding the same arguments
// (those that are messages themselves translated too); any other text, and every
// text in the other languages, unchanged.
std::string ShownText(std::string_view message);
// The same for the messages of a layer that writes them in another language than the
// program's own (the back ends' reasons, in English): a text that one of patterns
// composed in the pattern's translation under context, in every language.
std::string ShownText(std::string_view message, std::span<const TMessagePattern> patterns, const char* context);

}  // namespace minateru
