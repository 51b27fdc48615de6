// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own values beside the desktop key: the picture and the exact style
// of the last apply (the desktop key's values tell styles 0, 1 and 4 apart from none),
// what was composed for each monitor size, and the pictures set for one monitor.
// Kept in monitors.ini in the program's configuration folder.
#pragma once

#include "types/display_style.h"

#include <map>
#include <string>
#include <vector>

namespace minateru {

// One picture composed for monitors of a size; 0 × 0 for the styles that keep the
// picture's own size, which every monitor shows alike.
struct TComposedPicture {
    int Width = 0;
    int Height = 0;
    std::string File;
};

// A picture as composed: its file, its style, and its compositions.
struct TRecordedPicture {
    std::string Source;  // the picture file; "" when not known
    TDisplayStyle Style = dsCenter;
    std::vector<TComposedPicture> Composed;

    // The composition a monitor of the size shows; null when there is none yet.
    const TComposedPicture* For(int width, int height) const;
};

// The styles that compose the picture at each monitor's own size.
inline bool FitsEachMonitor(TDisplayStyle style)
{
    return style == dsFitCenter || style == dsFitCenterHQ;
}

struct TMonitorValues {
    std::string Destination;  // the Wallpaper (a full path) the first picture is the record of
    TRecordedPicture Wallpaper;
    std::map<std::string, TRecordedPicture> Monitors;  // by monitor name, those set alone

    // Every composed file named.
    std::vector<std::string> Files() const;
};

std::string MonitorValuesPath();

// Empty values when the file is missing or cannot be read; an entry that does not
// read back whole is left out.
TMonitorValues ReadMonitorValues();
// False when the file cannot be saved; a text that cannot be kept (a line end in a
// path) leaves its entry out.
bool WriteMonitorValues(const TMonitorValues& values);

}  // namespace minateru
