// SPDX-License-Identifier: GPL-2.0-or-later
// The combo box's change event: once per change the user makes, never for the
// program's selection, and not for choosing the entry already chosen.
#include "widgets/combo_box.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace minateru {

TEST(ComboBox, ChangeFiresOnlyForTheUsersChanges)
{
    TComboBox box;
    box.addItems({"a", "b", "c"});
    box.show();
    QSignalSpy changes(&box, &TComboBox::Change);
    box.setCurrentIndex(1);
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClick(&box, Qt::Key_Down);  // at the last entry: no change
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(changes.count(), 2);
    // Choosing from the open list the entry already chosen is no change.
    box.showPopup();
    emit box.activated(box.currentIndex());
    EXPECT_EQ(changes.count(), 2);
    box.hidePopup();
}

}  // namespace minateru
