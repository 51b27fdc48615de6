// SPDX-License-Identifier: GPL-2.0-or-later
// A window centred on its screen when first shown, by its frame, not its client
// area: the window system tells the frame only once the window is mapped.
#pragma once

#include <QSize>

class QWidget;

namespace minateru {

// Centres window, about to be shown, as if guessedFrame (width and height of the
// borders and title together) lay around its client area; once the window system
// tells the real frame, centres it again by that frame. Without a frame (no window
// manager) the first place stays.
void CentreFrameOnScreen(QWidget& window, QSize guessedFrame);

}  // namespace minateru
