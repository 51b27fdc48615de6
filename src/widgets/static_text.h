// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's static text: a caption whose access key moves the focus to
// the control it names.
#pragma once

#include <QLabel>

namespace minateru {

class TStaticText : public QLabel {
public:
    TStaticText(const QString& caption, QWidget* parent = nullptr);
    void SetFocusControl(QWidget* control) { setBuddy(control); }
};

}  // namespace minateru
