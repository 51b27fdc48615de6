// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's monitor actions: --list-monitors, and --restore --watch, which
// stays and restores whenever the monitors change.
#pragma once

#include <functional>

namespace minateru {

// Prints each monitor of the session, one a line: its name, its size and place in
// device pixels, "primary" and its scale where it has them. Exit status 0, or 1
// with the reason when the session tells none.
int ListMonitors();

// Runs restore, then again each time the layout has changed, until the display or
// sway goes away (status 0) or the session cannot be followed (status 1, with why).
int RestoreWhenMonitorsChange(const std::function<int()>& restore);

}  // namespace minateru
