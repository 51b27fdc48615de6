// SPDX-License-Identifier: GPL-2.0-or-later
// The static text stand-in on QLabel, whose buddy takes the access key.
#include "widgets/static_text.h"

namespace minateru {

TStaticText::TStaticText(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace minateru
