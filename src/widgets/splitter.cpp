// SPDX-License-Identifier: GPL-2.0-or-later
// The splitter stand-in. The pane's maximum follows the class library: the parent's
// extent less every control aligned on the same axis, less the minimum, plus the pane.
#include "widgets/splitter.h"

#include "widgets/align_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace minateru {

namespace {
// The hatched line, drawn over the siblings of the splitter.
class TSplitLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};
}  // namespace

TSplitter::TSplitter(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

TAlignLayout* TSplitter::Layout() const
{
    return TAlignLayout::Of(parentWidget());
}

bool TSplitter::Horizontal() const
{
    const TAlign align = Layout()->AlignOf(this);
    return align == TAlign::Left || align == TAlign::Right;
}

void TSplitter::showEvent(QShowEvent* event)
{
    // Known only once the splitter has its place in the layout.
    if (Layout())
        setCursor(Horizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    QWidget::showEvent(event);
}

int TSplitter::SplitSize(int offset) const
{
    QWidget* pane = pane_ ? pane_ : Layout()->AlignedBefore(this);
    if (!pane)
        return 0;
    const TAlign align = Layout()->AlignOf(this);
    const int maxSize = Layout()->ClientExtent(align) - MinSize - Layout()->AlignedTotal(align) +
                        Layout()->AlignedSize(pane);
    const int start = pane_ ? startSize_ : Layout()->AlignedSize(pane);
    int size = std::min(start + offset, maxSize);
    if (size <= MinSize)
        size = 0;
    return size;
}

int TSplitter::Offset(QMouseEvent* event) const
{
    const QPoint delta = event->globalPosition().toPoint() - pressAt_;
    int offset = Horizontal() ? delta.x() : delta.y();
    // A pane on the far side grows as the splitter moves toward the parent's middle.
    const TAlign align = Layout()->AlignOf(this);
    if (align == TAlign::Right || align == TAlign::Bottom)
        offset = -offset;
    return offset;
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pane_ = Layout()->AlignedBefore(this);
    if (!pane_)
        return;
    pressAt_ = event->globalPosition().toPoint();
    startSize_ = Layout()->AlignedSize(pane_);
    newSize_ = startSize_;
    line_ = new TSplitLine(parentWidget());
    line_->setObjectName(QStringLiteral("SplitLine"));
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
    MoveLine(newSize_);
    line_->show();
    line_->raise();
}

void TSplitter::MoveLine(int size)
{
    QRect bounds = geometry();
    const int shift = size - startSize_;
    const TAlign align = Layout()->AlignOf(this);
    if (align == TAlign::Left)
        bounds.translate(shift, 0);
    else if (align == TAlign::Right)
        bounds.translate(-shift, 0);
    else if (align == TAlign::Top)
        bounds.translate(0, shift);
    else
        bounds.translate(0, -shift);
    line_->setGeometry(bounds);
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!line_)
        return;
    newSize_ = SplitSize(Offset(event));
    MoveLine(newSize_);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!line_ || event->button() != Qt::LeftButton)
        return;
    newSize_ = SplitSize(Offset(event));
    QWidget* pane = pane_;
    const int size = newSize_;
    EndDrag();
    Layout()->SetAlignedSize(pane, size);
}

void TSplitter::EndDrag()
{
    delete line_;
    line_ = nullptr;
    pane_ = nullptr;
}

}  // namespace minateru
