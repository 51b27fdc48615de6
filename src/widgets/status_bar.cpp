// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar stand-in: a sunken field with one line of text.
#include "widgets/status_bar.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace minateru {

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void TStatusBar::SetSimpleText(std::string_view text)
{
    if (text == text_)
        return;
    text_ = std::string(text);
    update();
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect field = rect().adjusted(0, 2, 0, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(field.topLeft(), field.topRight());
    painter.drawLine(field.topLeft(), field.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(field.bottomLeft(), field.bottomRight());
    painter.drawLine(field.topRight(), field.bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(field.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
}

}  // namespace minateru
