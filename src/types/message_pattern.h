// SPDX-License-Identifier: GPL-2.0-or-later
// One message as a layer composes it, for its recognition in a composed text on the
// way to the user, who reads it in the user's language.
#pragma once

namespace minateru {

struct TMessagePattern {
    const char* pattern;   // "%s" any text, "%d" a number, "%%" a "%"
    unsigned messageArgs;  // bit i: the i-th placeholder holds a message of its own
    // The pattern joins a list: each placeholder holds a message, one of them perhaps
    // a list joined the same way ("a; b; c").
    bool joins = false;
};

}  // namespace minateru
