// SPDX-License-Identifier: GPL-2.0-or-later
// The text form of a GVariant as gdbus prints a reply, read into a tree: enough to
// take values out of a desktop's answer, never to build a command from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

struct TGVariant {
    enum class TKind { Tuple, Array, Entry, Variant, String, Number, Boolean };
    TKind Kind = TKind::Tuple;
    std::vector<TGVariant> Items;  // a tuple's or array's items; an entry's key and value; a variant's value
    std::string Text;              // a string's text, unescaped
    double Number = 0;             // a number's value; a boolean's 1 or 0

    // Item i, or an empty tuple when there is none.
    const TGVariant& operator[](std::size_t i) const;
    std::size_t Size() const { return Items.size(); }
    // In an array of entries (a dictionary), the value of key, variants unwrapped.
    const TGVariant* Find(std::string_view key) const;
    // The value inside any variants around it.
    const TGVariant& Unwrapped() const;
};

// Nothing when the text is not one value of that form.
std::optional<TGVariant> ParseGVariantText(std::string_view text);

}  // namespace minateru
