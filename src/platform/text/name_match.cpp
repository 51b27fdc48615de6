// SPDX-License-Identifier: GPL-2.0-or-later
// File-system search patterns matched character by character, ignoring ASCII case.
#include "platform/text/name_match.h"

#include "platform/text/mbstring.h"

namespace minateru {

namespace {

// Tests names against wildcard patterns, one whole character at a time. SplitMask cuts a mask into
// the single patterns that MatchesPattern takes, since a ";" has no special meaning there.
// SameChar folds case for one-byte characters alone; longer ones must agree byte for byte.
bool SameChar(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a.size() != 1)
        return a == b;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a[0]) == lower(b[0]);
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern, TCodePage cp)
{
    // Iterative wildcard match with one backtrack point: linear for the masks
    // of this program and never recursive, whatever a typed pattern holds.
    std::size_t n = 0, p = 0;
    // starP is the pattern position behind the last "*" met, npos before the first one; starN is
    // where the name continues after the run that star has taken so far.
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const std::size_t pl = CharLength(pattern, p, cp);
            const std::size_t nl = CharLength(name, n, cp);
            if (pl == 1 && pattern[p] == '*') {
                starP = ++p;
                starN = n;
                continue;
            }
            if ((pl == 1 && pattern[p] == '?') || SameChar(pattern.substr(p, pl), name.substr(n, nl))) {
                p += pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        // On a mismatch the last star takes one more character and matching resumes behind it. For
        // "*ab" on "aab", b fails against the second a, the star takes the first a, and "ab" then
        // fits.
        starN += CharLength(name, starN, cp);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    if (p == pattern.size())
        return true;
    // For "*.*" on "readme" the star takes the whole name and ".*" is left over, which counts as a
    // match.
    return pattern.substr(p) == ".*";
}

std::vector<std::string> SplitMask(std::string_view mask, TCodePage cp)
{
    std::vector<std::string> patterns;
    std::size_t from = 0;
    while (from <= mask.size()) {
        std::size_t at = FindChar(mask, ';', from, cp);
        if (at == std::string_view::npos)
            at = mask.size();
        if (at > from)
            patterns.emplace_back(mask.substr(from, at - from));
        // Without a further ";" at is the mask's size, so from passes it and the loop ends.
        from = at + 1;
    }
    return patterns;
}

bool HasWildcard(std::string_view text, TCodePage cp)
{
    return FindChar(text, '*', 0, cp) != std::string_view::npos || FindChar(text, '?', 0, cp) != std::string_view::npos;
}

}  // namespace minateru
