// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop half of an apply as one typed call: every value it records goes into
// the hive in one commit, so that a kill leaves all the old values or all the new,
// and the desktop is handed the style it was given.
#pragma once

#include "backends/backend.h"
#include "types/display_style.h"

#include <optional>
#include <string>

namespace minateru {

// What became of one call.
struct TDesktopReport {
    TShowReport Show;         // what was shown, and why not
    bool Recorded = false;    // the values are in the hive
    std::string NotRecorded;  // why the hive file could not be read; "" otherwise
};

// Records Wallpaper (the file as a full path) and, given a style, TileWallpaper and
// WallpaperStyle as WriteDesktopStyle writes them, all in one commit; then shows the
// file in that style, or without one in the style the values record. Nothing is
// recorded without record, or where the desktop key does not open, and the file is
// shown all the same. Given a style, a value the hive refuses raises the
// ERegistryException WriteDesktopStyle raises, and nothing is shown; a Wallpaper
// the hive cannot hold is left out. Without a style it never raises.
TDesktopReport ApplyDesktopWallpaper(const std::string& file, std::optional<TDisplayStyle> style,
                                     bool record = true);

}  // namespace minateru
