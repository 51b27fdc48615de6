// The start-up sequence: what the window shows once it has run, and which control
// takes the focus.
#include "app/main_form.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/status_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(StartUp, LeavesTheControlsAsTheSequenceSetsThem)
{
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "ナギテラ 1.2");
    EXPECT_EQ(form.BookMark->count(), 1);
    EXPECT_EQ(form.BookMark->itemText(0), "( 現在設定されている壁紙 )");
    EXPECT_EQ(form.BookMark->currentIndex(), -1);
    EXPECT_EQ(form.Destination->text().toStdString(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/minateru/ミナテル.bmp");
    EXPECT_EQ(form.ShowType->count(), 5);
    EXPECT_EQ(form.ShowType->currentIndex(), 0);
    EXPECT_EQ(form.FilterComboBox->currentIndex(), 0);
    EXPECT_EQ(form.FileListBox->Mask(), "*.bmp;*.jpeg;*.jpg");
    EXPECT_EQ(form.StatusBar1->SimpleText(), "");
    EXPECT_EQ(form.Label4->text(), "");
    EXPECT_TRUE(form.acceptDrops());
}

TEST(StartUp, FirstActivationFocusesTheFirstEnabledControl)
{
    TMainForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.DoButton);

    TMainForm second;
    second.DoButton->setEnabled(false);
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_EQ(QApplication::focusWidget(), second.Destination);
}
