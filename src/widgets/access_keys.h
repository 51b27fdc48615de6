// SPDX-License-Identifier: GPL-2.0-or-later
// Access keys: Alt with the letter that a caption marks with "&". An enabled target
// takes the key through its shortcut; otherwise (a disabled target, Shift held as
// well) the key would reach the control that has the focus and be typed there.
#pragma once

class QWidget;

namespace minateru {

// From now on an access key of window's captions that no target takes is dropped:
// it never reaches a control of window as text.
void GuardAccessKeys(QWidget& window);

}  // namespace minateru
