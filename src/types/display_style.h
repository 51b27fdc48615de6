// SPDX-License-Identifier: GPL-2.0-or-later
// The display style: the item index of the style combo box, 0 to 4. There is no
// other representation; everything compares the index itself.
#pragma once

namespace minateru {

using TDisplayStyle = int;

inline constexpr TDisplayStyle dsFitCenter = 0;    // fitted keeping the aspect ratio, halftone
inline constexpr TDisplayStyle dsCenter = 1;       // unchanged, centred
inline constexpr TDisplayStyle dsTile = 2;         // unchanged, tiled
inline constexpr TDisplayStyle dsStretch = 3;      // unchanged, stretched by the desktop
inline constexpr TDisplayStyle dsFitCenterHQ = 4;  // fitted keeping the aspect ratio, own resampler

}  // namespace minateru
