// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's splitter: resizes the pane aligned before it. A hatched line
// follows the pointer while the button is down; the pane changes on release.
#pragma once

#include <QWidget>

namespace minateru {

class TAlignLayout;

class TSplitter : public QWidget {
    Q_OBJECT
public:
    // The splitter works with the align layout of its parent, aligned like the
    // pane it resizes.
    explicit TSplitter(QWidget* parent = nullptr);

    // A pane dragged to this size or less closes; the space after the splitter keeps
    // at least as much.
    static constexpr int MinSize = 30;

    // The pane size a drag by offset pixels from the press would give.
    int SplitSize(int offset) const;
    bool Dragging() const { return line_ != nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Horizontal() const;
    int Offset(QMouseEvent* event) const;
    void MoveLine(int size);
    void EndDrag();

    TAlignLayout* Layout() const;
    QWidget* pane_ = nullptr;
    QWidget* line_ = nullptr;
    QPoint pressAt_;
    int startSize_ = 0;
    int newSize_ = 0;
};

}  // namespace minateru
