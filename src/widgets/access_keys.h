// SPDX-License-Identifier: GPL-2.0-or-later
// Access keys: Alt with the letter that a caption marks with "&". An enabled target
// takes the key through its shortcut; otherwise (a disabled target, Shift held as
// well) the key would reach the control that has the focus and be typed there.
#pragma once

#include <QString>

class QWidget;

namespace minateru {

// The caption as a screen reader says it: without its access key, which it tells
// apart; "Name(&N)" and "&Name" both give "Name", "&&" gives "&".
QString CaptionWithoutAccessKey(const QString& caption);

// From now on an access key of window's captions that no target takes is dropped:
// it never reaches a control of window as text.
void GuardAccessKeys(QWidget& window);

}  // namespace minateru
