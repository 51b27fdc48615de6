// SPDX-License-Identifier: GPL-2.0-or-later
// The screen the wallpaper is made for: the primary screen's size in device pixels
// and its colour depth, read at every use; tests pin both with an override.
#pragma once

namespace minateru {

int ScreenWidth();
int ScreenHeight();
// Bits per pixel of the display's device format (32 on a true-colour screen).
int DisplayColorDepth();

// The screen as the window system's own connection reads it, for a process that
// makes no GUI application (the command line's apply on X): used where no
// QGuiApplication runs. A width or height of 0 (or less) forgets it.
void SetWindowSystemScreen(int width, int height, int depth);

// Overrides for tests; a value of 0 (or less) removes the override.
void SetScreenSizeOverride(int width, int height);
void SetDisplayDepthOverride(int depth);

}  // namespace minateru
