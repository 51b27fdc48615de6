// SPDX-License-Identifier: GPL-2.0-or-later
// What a desktop is asked to show: a picture for every monitor, and the monitors as
// the session names and places them.
#pragma once

#include "backends/render.h"

#include <map>
#include <string>
#include <vector>

namespace minateru {

// One monitor of the session.
struct TMonitor {
    std::string Name;  // as the session names it: RandR's monitor, sway's output, the connector
    // In device pixels, at the place the desktop gives it in one picture over all
    // monitors (its logical place times its scale).
    TScreenArea Area;
    double Scale = 1;  // device pixels to one of the desktop's own
    bool Primary = false;
};

// A BMP file and how a monitor shows it.
struct TMonitorPicture {
    std::string File;  // an absolute path
    TWallpaperMode Mode = TWallpaperMode::Center;
    // Composed at the monitor's own size: drawn one to one, in the middle.
    bool Fitted = false;
};

struct TShowRequest {
    TMonitorPicture Picture;  // what every monitor without one of its own shows
    // The monitors the pictures were made for; empty when the session does not say.
    std::vector<TMonitor> Layout;
    std::map<std::string, TMonitorPicture> Monitors;  // by name, the monitors that show another

    static TShowRequest Of(const std::string& file, TWallpaperMode mode);
    const TMonitorPicture& For(const std::string& monitor) const;
    // Every monitor shows Picture.
    bool Uniform() const { return Monitors.empty(); }
    // Every file named, Picture's first, each once.
    std::vector<std::string> Files() const;
};

}  // namespace minateru
