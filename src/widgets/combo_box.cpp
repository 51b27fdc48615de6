// SPDX-License-Identifier: GPL-2.0-or-later
// The combo box stand-in on QComboBox.
#include "widgets/combo_box.h"

#include "widgets/list_popup.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace minateru {

// Turns activated into Change by comparing the chosen index with before_, which each user action
// records before the base class can alter the selection.
TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    UseListPopup(*this);
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == before_)
            return;
        // Kept up to date, so a repeated activated for the same entry emits nothing more.
        before_ = index;
        emit Change();
    });
}

void TComboBox::showPopup()
{
    before_ = currentIndex();
    QComboBox::showPopup();
}

void TComboBox::keyPressEvent(QKeyEvent* event)
{
    before_ = currentIndex();
    QComboBox::keyPressEvent(event);
}

void TComboBox::wheelEvent(QWheelEvent* event)
{
    before_ = currentIndex();
    QComboBox::wheelEvent(event);
}

}  // namespace minateru
