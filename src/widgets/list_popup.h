// SPDX-License-Identifier: GPL-2.0-or-later
// The drop-down list of the platform's combo boxes: it opens below the box and
// shows at most the box's maxVisibleItems entries before it scrolls.
#pragma once

class QComboBox;

namespace minateru {

// Gives box the platform's drop-down list. Styles that open the list over the
// chosen entry (Fusion among them) show every entry and ignore maxVisibleItems.
void UseListPopup(QComboBox& box);

}  // namespace minateru
