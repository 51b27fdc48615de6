// SPDX-License-Identifier: GPL-2.0-or-later
// The etched line: a shadow line with a highlight line under it.
#include "widgets/bevel.h"

#include <QPainter>

namespace minateru {

TBevel::TBevel(TBevelShape shape, QWidget* parent) : QWidget(parent), shape_(shape)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int y = shape_ == TBevelShape::TopLine ? 0 : height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

}  // namespace minateru
