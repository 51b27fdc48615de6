// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the display: what Qt says while it starts its platform is held back, so
// that a display that cannot be opened is reported in the program's own words, and
// a screen that Qt cannot paint is refused before any window is shown.
#pragma once

#include <string>

namespace minateru {

// The program's words for a display that cannot be opened.
std::string NoDisplayText();
// The program's words for a screen of depth bits per pixel that it cannot paint.
std::string UnpaintableScreenText(int depth);
// Qt's raster windows paint 15-bit and deeper true-colour screens; on fewer bits
// its paint device has no format and the first paint crashes.
bool CanPaintScreen(int depth);

// Before QApplication is made: holds Qt's messages back, and turns Qt's fatal
// failure to start its platform into NoDisplayText and exit status 1. Returns argc,
// so that it can run inside the application object's initialiser.
int& HoldPlatformMessages(int& argc);
// Once QApplication stands: passes the held messages on as Qt would have shown them.
void ReleasePlatformMessages();
// Ends the process with UnpaintableScreenText and exit status 1 when the X screen
// cannot be painted.
void RefuseUnpaintableScreen();

}  // namespace minateru
