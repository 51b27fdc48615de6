// SPDX-License-Identifier: GPL-2.0-or-later
// The align/anchor layout and the splitter's sizes: stacking order, anchors on
// resizing, and the pane that closes at the minimum.
#include "widgets/align_layout.h"
#include "widgets/splitter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace minateru {

// Checks where widgets land when their parent changes size, first by the bare anchor arithmetic,
// then with real widgets in a shown frame. The frame tests share TFrame, whose layout places bars,
// pane and splitter and leaves the remaining area to the last widget. The splitter tests ask first
// for the size a drag would give and then carry out a drag with mouse events.
TEST(AnchoredBounds, FollowsTheAnchoredEdges)
{
    const QRect design(10, 20, 100, 30);
    struct {
        TAnchors anchors;
        QRect expected;
    } cases[] = {
        {akLeft | akTop, QRect(10, 20, 100, 30)},
        {akLeft | akTop | akRight, QRect(10, 20, 140, 30)},
        {akRight, QRect(50, 20, 100, 30)},
        {akRight | akBottom, QRect(50, 25, 100, 30)},
        {akLeft | akTop | akRight | akBottom, QRect(10, 20, 140, 35)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnchoredBounds(design, c.anchors, 40, 5), c.expected) << c.anchors;
    // Shrinking by 150 would leave 100 - 150 = -50, so the width stops at 0.
    EXPECT_EQ(AnchoredBounds(design, akLeft | akRight, -150, 0).width(), 0);
}

namespace {
// A parent of 200 × 100 with a top bar, a bottom bar, a left pane, a splitter and
// the rest.
struct TFrame {
    // Declared before the widgets held by value, so it is destroyed after them; each has then left
    // its parent, which deletes only children still attached.
    QWidget parent;
    QWidget top, bottom, left, rest;
    TSplitter* splitter;
    TAlignLayout* layout;

    TFrame()
    {
        parent.resize(200, 100);
        layout = new TAlignLayout(&parent, QSize(200, 100));
        splitter = new TSplitter(&parent);
        for (QWidget* w : {&top, &bottom, &left, &rest})
            w->setParent(&parent);
        // Added first although it gets what the others leave over, so the result cannot rest on
        // plain order of adding.
        layout->Add(&rest, QRect(0, 0, 1, 1), TAlign::Client);
        layout->Add(&left, QRect(0, 0, 50, 1), TAlign::Left);
        layout->Add(splitter, QRect(0, 0, 5, 1), TAlign::Left);
        layout->Add(&top, QRect(0, 0, 1, 10), TAlign::Top);
        layout->Add(&bottom, QRect(0, 0, 1, 20), TAlign::Bottom);
        parent.show();
    }
};
}  // namespace

TEST(AlignLayout, StacksTopBottomLeftThenTheRest)
{
    TFrame f;
    EXPECT_EQ(f.top.geometry(), QRect(0, 0, 200, 10));
    EXPECT_EQ(f.bottom.geometry(), QRect(0, 80, 200, 20));
    // Between the bars 100 - 10 - 20 = 70 pixels of height remain, and the pane starts below the
    // top bar.
    EXPECT_EQ(f.left.geometry(), QRect(0, 10, 50, 70));
    EXPECT_EQ(f.splitter->geometry(), QRect(50, 10, 5, 70));
    EXPECT_EQ(f.rest.geometry(), QRect(55, 10, 145, 70));
    f.parent.resize(300, 150);
    EXPECT_EQ(f.bottom.geometry(), QRect(0, 130, 300, 20));
    EXPECT_EQ(f.rest.geometry(), QRect(55, 10, 245, 120));
}

TEST(Splitter, ClosesThePaneAtTheMinimumAndKeepsTheMinimumAfterIt)
{
    TFrame f;
    struct {
        // The pane starts at 50 and the minimum is 30: an offset of -19 gives 31, while -20
        // reaches 30 and closes it to 0. At the other end the rest keeps 30 of its 145 pixels, so
        // the pane grows by at most 115, to 165.
        int offset, size;
    } cases[] = {{10, 60}, {-19, 31}, {-20, 0}, {-50, 0}, {200, 200 - 30 - 55 + 50}};
    for (const auto& c : cases)
        EXPECT_EQ(f.splitter->SplitSize(c.offset), c.size) << c.offset;
}

TEST(Splitter, ResizesThePaneOnReleaseWhileALineFollowsThePointer)
{
    TFrame f;
    const QPoint at(2, 30);
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, at);
    QTest::mouseMove(f.splitter, at + QPoint(40, 0));
    EXPECT_TRUE(f.splitter->Dragging());
    auto* line = f.parent.findChild<QWidget*>("SplitLine");
    ASSERT_NE(line, nullptr);
    // The line has the splitter's size and lies 40 pixels to the right of it, at 50 + 40.
    EXPECT_EQ(line->geometry(), QRect(90, 10, 5, 70));
    EXPECT_EQ(f.left.width(), 50) << "the pane changes only on release";
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, at + QPoint(40, 0));
    EXPECT_FALSE(f.splitter->Dragging());
    EXPECT_EQ(f.left.width(), 90);
    EXPECT_EQ(f.splitter->x(), 90);
    EXPECT_EQ(f.rest.geometry(), QRect(95, 10, 105, 70));
    EXPECT_EQ(f.parent.findChild<QWidget*>("SplitLine"), nullptr);
    EXPECT_EQ(f.splitter->cursor().shape(), Qt::SizeHorCursor);
}

}  // namespace minateru
