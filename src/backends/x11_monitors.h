// SPDX-License-Identifier: GPL-2.0-or-later
// The monitors of an X screen as RandR names them, for back ends that place the
// wallpaper per monitor or set it per connector.
#pragma once

#include "backends/show_request.h"

#include <string>
#include <vector>

// Xlib's own, without its macros, which break headers included after it.
typedef struct _XDisplay Display;

namespace minateru {

// The screen's active RandR monitors by their names, as xrandr --listmonitors gives
// them; the whole screen as one without a name when RandR has none.
std::vector<TMonitor> X11Monitors(Display* dpy, int screen);
// On $DISPLAY; empty when it does not open.
std::vector<TMonitor> X11Monitors();

// Their areas.
std::vector<TScreenArea> X11MonitorAreas(Display* dpy, int screen);

// The monitors on $DISPLAY; empty when it does not open.
std::vector<TScreenArea> X11MonitorAreas();

// The connector names (HDMI-1, eDP-1, ...) of the screen's outputs that show
// something; empty without RandR.
std::vector<std::string> X11ConnectorNames(Display* dpy, int screen);

// The connector names on $DISPLAY; empty when it does not open.
std::vector<std::string> X11ConnectorNames();

// _NET_NUMBER_OF_DESKTOPS of the window manager on $DISPLAY; 1 when it says none.
int X11WorkspaceCount();

}  // namespace minateru
