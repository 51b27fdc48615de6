// SPDX-License-Identifier: GPL-2.0-or-later
// The screen the wallpaper is made for: the primary screen's size in device pixels
// and its colour depth, read at every use; tests pin both with an override.
#pragma once

namespace minateru {

int ScreenWidth();
int ScreenHeight();
// Bits per pixel of the display's device format (32 on a true-colour screen).
int DisplayColorDepth();

// Overrides for tests; a value of 0 (or less) removes the override.
void SetScreenSizeOverride(int width, int height);
void SetDisplayDepthOverride(int depth);

}  // namespace minateru
