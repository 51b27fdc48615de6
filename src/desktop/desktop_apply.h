// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop half of an apply as one typed call: every value it records goes into
// the hive in one commit, so that a kill leaves all the old values or all the new,
// and the desktop is handed the style it was given.
#pragma once

#include "backends/backend.h"
#include "types/display_style.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace minateru {

// A picture of one monitor's own: the file, composed in the style.
struct TMonitorWallpaper {
    std::string File;
    TDisplayStyle Style = dsCenter;
};

struct TDesktopRequest {
    std::string Destination;             // the wallpaper file, recorded as Wallpaper
    std::optional<TDisplayStyle> Style;  // recorded and shown; without, the recorded one is shown
    std::vector<TMonitor> Layout;        // the monitors composed for; empty when unknown
    // By monitor name, what a monitor shows instead of the destination; its style is
    // recorded nowhere in the desktop key.
    std::map<std::string, TMonitorWallpaper> Monitors;
    bool Record = true;  // false: nothing recorded, only shown
};

// What became of one call.
struct TDesktopReport {
    TShowReport Show;         // what was shown, and why not
    bool Recorded = false;    // the values are in the hive
    std::string NotRecorded;  // why the hive file could not be read; "" otherwise
};

// Records Wallpaper (the destination as a full path) and, given a style,
// TileWallpaper and WallpaperStyle as WriteDesktopStyle writes them, all in one
// commit; then shows the destination in that style, or without one in the style the
// values record, on every monitor that has no picture of its own. Nothing is
// recorded without Record, or where the desktop key does not open, and the files are
// shown all the same. Given a style, a value the hive refuses raises the
// ERegistryException WriteDesktopStyle raises, and nothing is shown; a Wallpaper the
// hive cannot hold is left out. Without a style it never raises.
TDesktopReport ApplyDesktopWallpaper(const TDesktopRequest& request);

inline TDesktopReport ApplyDesktopWallpaper(const std::string& file, std::optional<TDisplayStyle> style,
                                            bool record = true)
{
    return ApplyDesktopWallpaper(TDesktopRequest{file, style, {}, {}, record});
}

// The desktop resolves nothing against our working folder, so it gets a full path;
// the recorded one must name the same file later, from any folder. A path that does
// not resolve stays as it is.
std::string FullWallpaperPath(const std::string& path);

// How a desktop shows a file composed in the style.
TMonitorPicture PictureOfStyle(const std::string& file, TDisplayStyle style);

}  // namespace minateru
