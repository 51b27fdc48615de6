// SPDX-License-Identifier: GPL-2.0-or-later
// The swaybg processes of a sway session that sway did not start for its own
// "output bg" setting: a user's "exec swaybg" line. sway draws the older of two
// background surfaces on top, so such a swaybg covers the picture sway shows.
#pragma once

#include <string>

namespace minateru {

// Ends (SIGTERM, waiting up to a second each) every swaybg of this user that is a
// client of the running sway session (the one of SWAYSOCK, or of WAYLAND_DISPLAY in
// XDG_RUNTIME_DIR) and was not started by sway itself, which hands its own swaybg a
// connection of its own (WAYLAND_SOCKET). "" when none is left, else why one is.
std::string EndUsersSwaybg();

}  // namespace minateru
