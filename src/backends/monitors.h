// SPDX-License-Identifier: GPL-2.0-or-later
// The monitors of the running session as its desktop names and places them: GNOME's
// display configuration on Wayland, sway's outputs, else the X server's RandR
// monitors, with the scale GNOME gives each.
#pragma once

#include "backends/backend.h"

#include <string_view>
#include <vector>

namespace minateru {

// In device pixels; empty when the session says nothing of its monitors.
std::vector<TMonitor> SessionMonitors(const TDesktopSession& session);

// The monitors of a reply of GNOME's org.gnome.Mutter.DisplayConfig.GetCurrentState
// as gdbus prints it, and of sway's get_outputs; empty for a text of another form.
std::vector<TMonitor> MonitorsOfMutterState(std::string_view reply);
std::vector<TMonitor> MonitorsOfSwayOutputs(std::string_view json);

// All monitors show the same number of device pixels per logical one.
bool OneScale(const std::vector<TMonitor>& layout);

// The smallest area that holds every monitor.
TScreenArea LayoutBounds(const std::vector<TMonitor>& layout);

}  // namespace minateru
