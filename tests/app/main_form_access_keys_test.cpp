// SPDX-License-Identifier: GPL-2.0-or-later
// Every access key of the form, pressed as the keyboard delivers it to the control
// that has the focus: with its target enabled it does what the caption promises,
// disabled it does nothing; either way its letter reaches no text.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace minateru {

namespace {

class AccessKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        form = std::make_unique<TMainForm>(dir.File("minateru.ini"));
        dir.MakeDir("pics");
        // An entry for each letter in the file list and the bookmarks, so that a
        // letter that reached them would move their selection by the search as you type.
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "f.bmp", "h.bmp", "n.bmp", "r.bmp", "s.bmp"})
            dir.Write(std::string("pics/") + name, "");
        form->ChangeFolder(dir.File("pics"));
        for (const char* name : {"a", "b", "c", "d", "f", "h", "n", "r", "s"})
            form->Bookmarks().Append(name);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The handlers would apply, open the help or close: only the press is counted.
        for (QPushButton* button : form->findChildren<QPushButton*>())
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        ASSERT_EQ(chdir(before.c_str()), 0);
    }

    TMessageBoxRecorder boxes;
    TTempDir dir;
    std::string before;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(AccessKeysTest, PressOrFocusTheirTargetAndNeverTypeTheirLetter)
{
    struct TKey {
        Qt::Key key;
        const char* target;
        bool focuses;  // a static text's key focuses its control; a button's presses it
    } keys[] = {
        {Qt::Key_B, "BookMark", true},         {Qt::Key_A, "AddFolderButton", false},
        {Qt::Key_F, "AddFileButton", false},   {Qt::Key_D, "RemoveButton", false},
        {Qt::Key_N, "Destination", true},      {Qt::Key_S, "ShowType", true},
        {Qt::Key_R, "DoButton", false},        {Qt::Key_H, "HelpButton", false},
        {Qt::Key_C, "CloseButton", false},
    };
    for (const char* focusName : {"Destination", "FileListBox", "BookMark"}) {
        for (const TKey& k : keys) {
            for (const bool enabled : {true, false}) {
                QWidget* focus = form->findChild<QWidget*>(focusName);
                QWidget* target = form->findChild<QWidget*>(k.target);
                // Disabling the edit box would take the focus from it: those cases
                // are the same as the enabled ones.
                if (!enabled && target == focus)
                    continue;
                SCOPED_TRACE(std::string(focusName) + ", Alt+" + char(k.key) + (enabled ? "" : ", disabled"));
                form->Destination->setText("k.bmp");
                form->Destination->setCursorPosition(1);
                form->FileListBox->SetItemIndex(0);
                form->BookMark->setCurrentIndex(0);
                focus->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), focus);
                target->setEnabled(enabled);
                auto* button = qobject_cast<QPushButton*>(target);
                std::unique_ptr<QSignalSpy> clicks;
                if (button)
                    clicks = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);

                QTest::keyClick(focus, k.key, Qt::AltModifier);
                QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier | Qt::ShiftModifier);

                if (button) {
                    EXPECT_EQ(QTest::qWaitFor([&] { return clicks->count() > 0; }, enabled ? 2000 : 150), enabled);
                }
                if (k.focuses) {
                    EXPECT_EQ(QApplication::focusWidget(), enabled ? target : focus);
                } else if (!enabled) {
                    EXPECT_EQ(QApplication::focusWidget(), focus);
                }
                EXPECT_EQ(form->Destination->text().toStdString(), "k.bmp");
                EXPECT_EQ(form->FileListBox->ItemIndex(), 0);
                EXPECT_EQ(form->BookMark->currentIndex(), 0);
                target->setEnabled(true);
            }
        }
    }
    EXPECT_TRUE(boxes.Records().empty());
}

}  // namespace minateru
