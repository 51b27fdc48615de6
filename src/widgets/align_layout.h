// SPDX-License-Identifier: GPL-2.0-or-later
// Edge alignment and anchors, the class library's way of laying out a form: each
// control keeps its design bounds and follows the rules of its align and anchors.
#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>

#include <vector>

namespace minateru {

enum class TAlign { None, Top, Bottom, Left, Right, Client };

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// Lays out the children added to one parent inside its contents rectangle, again
// whenever the parent changes size. Design bounds are relative to the client area
// of the given design size; anchors keep distances from those edges.
class TAlignLayout : public QObject {
    Q_OBJECT
public:
    TAlignLayout(QWidget* parent, QSize designClient);
    // The layout of a parent, if it has one.
    static TAlignLayout* Of(const QWidget* parent);

    void Add(QWidget* control, QRect bounds, TAlign align, TAnchors anchors = akLeft | akTop);
    // Places every control from the parent's present size.
    void Realign();

    TAlign AlignOf(const QWidget* control) const;
    // Extent along the aligned axis: width for left and right, height for top and bottom.
    int AlignedSize(const QWidget* control) const;
    void SetAlignedSize(QWidget* control, int size);
    // The control aligned the same way just before this one (what a splitter resizes).
    QWidget* AlignedBefore(const QWidget* control) const;
    // Sum of the aligned sizes of every control aligned along the same axis.
    int AlignedTotal(TAlign align) const;
    // Parent client extent along the axis of the alignment.
    int ClientExtent(TAlign align) const;
    QPoint ClientOrigin() const;

    // Moves a control that keeps its own bounds (no align, no anchors) inside the
    // client area.
    void SetBounds(QWidget* control, QRect bounds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TItem {
        QWidget* control;
        QRect design;
        TAlign align;
        TAnchors anchors;
        int size;  // along the aligned axis
    };
    const TItem* Find(const QWidget* control) const;
    TItem* Find(const QWidget* control);

    QWidget* parent_;
    QSize designClient_;
    std::vector<TItem> items_;
};

// The position and size of a control anchored in a client area that has changed
// from the design size by (dx, dy).
QRect AnchoredBounds(QRect design, TAnchors anchors, int dx, int dy);

}  // namespace minateru
