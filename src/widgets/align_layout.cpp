// SPDX-License-Identifier: GPL-2.0-or-later
// The align/anchor layout: aligned controls are stacked edge by edge in the class
// library's order (top, bottom, left, right, then the rest); others follow anchors.
#include "widgets/align_layout.h"

#include <QEvent>
#include <algorithm>

namespace minateru {

// Places a parent's controls, either stacked against its edges or moved and stretched by their
// anchors. Add records each control in items_ and Realign works out every position from that list
// and the parent's contents rectangle; a resize of the parent, caught by the event filter, runs it
// again. The order of the Add calls matters: among controls aligned the same way the first added
// lies outermost. The size a splitter changes is kept in the item, so it survives later resizes.
QRect AnchoredBounds(QRect design, TAnchors anchors, int dx, int dy)
{
    int left = design.left(), width = design.width();
    // Both anchors stretch, the far one alone moves, neither leaves the design position: with left
    // 10, width 100 and dx 50, the results are width 150, left 60, or no change.
    if ((anchors & akRight) && (anchors & akLeft))
        width = std::max(0, width + dx);
    else if (anchors & akRight)
        left += dx;
    int top = design.top(), height = design.height();
    if ((anchors & akBottom) && (anchors & akTop))
        height = std::max(0, height + dy);
    else if (anchors & akBottom)
        top += dy;
    return QRect(left, top, width, height);
}

TAlignLayout::TAlignLayout(QWidget* parent, QSize designClient)
    : QObject(parent), parent_(parent), designClient_(designClient)
{
    // As a child of parent the layout is deleted with it, and Of finds it there.
    parent->installEventFilter(this);
}

TAlignLayout* TAlignLayout::Of(const QWidget* parent)
{
    return parent ? parent->findChild<TAlignLayout*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Keeps the pointer, so control must live as long as the layout places it. For None and Client the
// stored size is the height, which Realign does not use.
void TAlignLayout::Add(QWidget* control, QRect bounds, TAlign align, TAnchors anchors)
{
    const bool horizontal = align == TAlign::Left || align == TAlign::Right;
    items_.push_back({control, bounds, align, anchors, horizontal ? bounds.width() : bounds.height()});
    Realign();
}

QPoint TAlignLayout::ClientOrigin() const
{
    return parent_->contentsRect().topLeft();
}

int TAlignLayout::ClientExtent(TAlign align) const
{
    const QRect client = parent_->contentsRect();
    return align == TAlign::Left || align == TAlign::Right ? client.width() : client.height();
}

void TAlignLayout::Realign()
{
    const QRect client = parent_->contentsRect();
    const QPoint origin = client.topLeft();
    // The rectangle still free, relative to origin. In a 400x300 client a Top of 30 and then a
    // Left of 100 leave 300x270 at (100, 30) for Client.
    int left = 0, top = 0, right = client.width(), bottom = client.height();
    auto place = [&](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(origin.x() + x, origin.y() + y, std::max(0, width), std::max(0, height));
    };
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TItem& item : items_) {
            if (item.align != pass)
                continue;
            switch (pass) {
            case TAlign::Top:
                place(item.control, left, top, right - left, item.size);
                top += item.size;
                break;
            case TAlign::Bottom:
                // Bottom and Right shrink the free rectangle first, because the control starts at
                // the new edge.
                bottom -= item.size;
                place(item.control, left, bottom, right - left, item.size);
                break;
            case TAlign::Left:
                place(item.control, left, top, item.size, bottom - top);
                left += item.size;
                break;
            case TAlign::Right:
                right -= item.size;
                place(item.control, right, top, item.size, bottom - top);
                break;
            case TAlign::Client:
                place(item.control, left, top, right - left, bottom - top);
                break;
            case TAlign::None:
                break;
            }
        }
    }
    // Measured from the design size, not the last one, so repeated resizes add up no error and a
    // control squeezed to 0 regains its width.
    const int dx = client.width() - designClient_.width();
    const int dy = client.height() - designClient_.height();
    for (TItem& item : items_)
        if (item.align == TAlign::None)
            item.control->setGeometry(AnchoredBounds(item.design, item.anchors, dx, dy).translated(origin));
}

const TAlignLayout::TItem* TAlignLayout::Find(const QWidget* control) const
{
    for (const TItem& item : items_)
        if (item.control == control)
            return &item;
    return nullptr;
}

TAlignLayout::TItem* TAlignLayout::Find(const QWidget* control)
{
    return const_cast<TItem*>(std::as_const(*this).Find(control));
}

TAlign TAlignLayout::AlignOf(const QWidget* control) const
{
    const TItem* item = Find(control);
    return item ? item->align : TAlign::None;
}

int TAlignLayout::AlignedSize(const QWidget* control) const
{
    const TItem* item = Find(control);
    return item ? item->size : 0;
}

void TAlignLayout::SetAlignedSize(QWidget* control, int size)
{
    if (TItem* item = Find(control)) {
        item->size = std::max(0, size);
        Realign();
    }
}

// Goes by the order of Add, not by position: with A, B and C all Left, C gives B. The first of its
// kind, or a control never added, gives nullptr.
QWidget* TAlignLayout::AlignedBefore(const QWidget* control) const
{
    const TItem* self = Find(control);
    if (!self)
        return nullptr;
    QWidget* before = nullptr;
    for (const TItem& item : items_) {
        if (&item == self)
            break;
        if (item.align == self->align)
            before = item.control;
    }
    return before;
}

// Opposite edges count together: Left 100, Right 50 and Top 30 give 150 for Left or Right. None
// and Client items add nothing.
int TAlignLayout::AlignedTotal(TAlign align) const
{
    const bool horizontal = align == TAlign::Left || align == TAlign::Right;
    int total = 0;
    for (const TItem& item : items_) {
        const bool itemHorizontal = item.align == TAlign::Left || item.align == TAlign::Right;
        const bool itemVertical = item.align == TAlign::Top || item.align == TAlign::Bottom;
        if ((horizontal && itemHorizontal) || (!horizontal && itemVertical))
            total += item.size;
    }
    return total;
}

void TAlignLayout::SetBounds(QWidget* control, QRect bounds)
{
    if (TItem* item = Find(control)) {
        // Stored as the new design with left and top anchors, so the next Realign puts an
        // unaligned control back at these bounds.
        item->design = bounds;
        item->anchors = akLeft | akTop;
    }
    control->setGeometry(bounds.translated(ClientOrigin()));
}

bool TAlignLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent_ && event->type() == QEvent::Resize)
        Realign();
    // The event is passed on, so the parent still handles its own resize.
    return QObject::eventFilter(watched, event);
}

}  // namespace minateru
