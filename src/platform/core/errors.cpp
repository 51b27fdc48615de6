// SPDX-License-Identifier: GPL-2.0-or-later
// Message formatting for the platform's error classes.
#include "platform/core/errors.h"

#include <new>

namespace minateru {

// Produces the text of error and progress messages. Both formatters walk the pattern once from
// left to right and copy whatever they do not recognise unchanged, so a mismatched placeholder
// stays visible in the result.
std::string ErrorText(const std::exception& error)
{
    // The what() text of std::bad_alloc is up to the standard library, so a fixed message replaces
    // it.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return std::string(Msg::OutOfMemory);
    return error.what();
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Once the arguments run out, %s is copied literally: "%s-%s" with only "a" gives
            // "a-%s". Inserted text is not scanned again.
            if (kind == 's' && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string FormatInt(std::string_view pattern, long long value)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Each %d takes the same value: "%d %%" with 50 gives "50 %".
            if (pattern[i + 1] == 'd') {
                out += std::to_string(value);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace minateru
