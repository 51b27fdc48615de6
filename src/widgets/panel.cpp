// SPDX-License-Identifier: GPL-2.0-or-later
// The panel stand-in on QFrame.
#include "widgets/panel.h"

#include <QPainter>

namespace minateru {

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A child widget shows its parent's background by default; this makes the panel fill itself
    // with the Window colour that SetColor changes.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::SetSunkenBorder(bool on)
{
    if (on) {
        // The two-pixel frame shrinks contentsRect(): a panel 100 wide then has a ClientWidth() of
        // 96.
        setFrameShape(QFrame::WinPanel);
        setFrameShadow(QFrame::Sunken);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
}

void TPanel::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    // Resized goes out after the base class has handled the event, when the panel already has its
    // new size.
    QFrame::resizeEvent(event);
    emit Resized();
}

}  // namespace minateru
