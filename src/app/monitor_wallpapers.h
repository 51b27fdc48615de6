// SPDX-License-Identifier: GPL-2.0-or-later
// The picture each monitor shows: the destination where it was composed for the
// monitor's size, else a composition of the same picture at that size, or a picture
// set for that monitor alone; composed where missing, recorded in the program's own
// values, shown in one request.
#pragma once

#include "composition/composer.h"
#include "desktop/desktop_apply.h"
#include "desktop/monitor_values.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace minateru {

// The running session's monitors.
std::vector<TMonitor> CurrentLayout();

// The primary screen's size in device pixels: Qt's (ScreenWidth, ScreenHeight), but
// in a Wayland session whose compositor names a primary monitor, the compositor's
// own figure, as Qt counts the scale twice where the compositor places its monitors
// in device pixels (GNOME's default).
std::pair<int, int> PrimaryScreenSize(const std::vector<TMonitor>& layout);

// Composes picture in the record's style at the size of each monitor of layout that
// has no composition of its size yet (the fit styles), into a new monitor picture; a
// size it cannot be composed at (a picture too thin for it) is left out, and those
// monitors show what has one.
void ComposeForLayout(const TGraphic* picture, TRecordedPicture& record, const std::vector<TMonitor>& layout,
                      const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor);

// Called once before a picture is read from its file for a composition.
using TBeforeLoadHook = std::function<void()>;

// Shows the recorded wallpaper (path, the desktop key's Wallpaper) on layout: each
// monitor set alone its own picture, the others what the values record for their
// size, composing from the recorded picture files what the layout lacks. The values
// are brought up to date and monitor pictures no longer named removed. Given values
// that are not those of path, the desktop key's style is shown, as the activation
// call shows it.
TDesktopReport ShowRecordedWallpapers(const std::string& path, TMonitorValues& values,
                                      const std::vector<TMonitor>& layout, const TBeforeLoadHook& beforeLoad);

}  // namespace minateru
