// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's drop-down-list combo box: Change fires once for each change of
// the selection made by the user, and never for one the program sets.
#pragma once

#include <QComboBox>

namespace minateru {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    void showPopup() override;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The selection when the user began to act; activated fires also for the entry
    // already chosen, which is no change.
    int before_ = -1;
};

}  // namespace minateru
