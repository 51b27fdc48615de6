// SPDX-License-Identifier: GPL-2.0-or-later
// The style the program applied last. The desktop values record styles 0, 1 and 4
// alike, so the program keeps the style itself, in a file of its own beside the
// desktop values, which stay as the rules write them.
#pragma once

#include "types/display_style.h"

#include <string>

namespace minateru {

// applied-style in the program's configuration folder.
std::string AppliedStylePath();

// Records style as the one applied last; a record that cannot be written is left
// out, as nothing depends on it but the default of the next --set.
void RecordAppliedStyle(TDisplayStyle style);

// The style a --set without a style repeats: the recorded one while the desktop
// values still record what it records, else the one they record (ReadDesktopStyle).
// Raises what ReadDesktopStyle raises.
TDisplayStyle StyleToRepeat();

}  // namespace minateru
