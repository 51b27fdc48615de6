// SPDX-License-Identifier: GPL-2.0-or-later
// Which hint a control shows: its own, else its nearest enclosing control's.
#include "widgets/hint.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

namespace minateru {

TEST(Hint, TakesTheNearestEnclosingHint)
{
    QWidget window, panel(&window), image(&panel), other(&window);
    panel.setToolTip("panel");
    EXPECT_EQ(HintFor(&image), "panel");
    EXPECT_EQ(HintFor(&panel), "panel");
    EXPECT_EQ(HintFor(&other), "");
    image.setToolTip("own");
    EXPECT_EQ(HintFor(&image), "own");
}

TEST(Hint, ShowsAfterTheHintPause)
{
    InstallHints();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), HintPause);
}

}  // namespace minateru
