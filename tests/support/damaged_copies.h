// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged copies of a sound file for the readers' robustness tests: every prefix,
// then copies with a few random bytes replaced.
#pragma once

#include "platform/core/errors.h"

#include <cstddef>
#include <random>
#include <string>

namespace minateru {

// Hands read every prefix of seed, then `copies` copies of it with `flips` bytes at
// or after `from` replaced at random. A read may refuse with EInvalidGraphic; any
// other error fails the test, and under the sanitizer build so does a bad access.
template <class Read>
void ReadDamagedCopies(const std::string& seed, std::mt19937& random, Read&& read, int copies, int flips,
                       std::size_t from = 0)
{
    for (std::size_t n = 0; n < seed.size(); ++n) {
        try {
            read(seed.substr(0, n));
        } catch (const EInvalidGraphic&) {
        }
    }
    for (int i = 0; i < copies; ++i) {
        std::string data = seed;
        for (int k = 0; k < flips; ++k)
            data[from + random() % (data.size() - from)] = char(random());
        try {
            read(data);
        } catch (const EInvalidGraphic&) {
        }
    }
}

}  // namespace minateru
