// SPDX-License-Identifier: GPL-2.0-or-later
// Pushes what has been painted to the display server at once, for the repaints
// made while the event loop is not running.
#pragma once

namespace minateru {

void FlushWindowSystem();

}  // namespace minateru
