// SPDX-License-Identifier: GPL-2.0-or-later
// What assistive technology finds in the window: a name for every control, in the
// window's language. That the status line and the information line are told when
// they change is seen over the accessibility bus (program_accessibility_test.cpp).
#include "app/main_form.h"
#include "widgets/language.h"
#include "widgets/message_box.h"
#include "widgets/status_bar.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace minateru {

namespace {
QString Name(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class Accessibility : public ::testing::Test {
protected:
    void TearDown() override { SetProgramLanguage(TLanguage::Japanese); }
};
}  // namespace

TEST_F(Accessibility, EveryControlHasANameInTheWindowsLanguage)
{
    struct {
        const char* control;
        const char *name, *english;
    } cases[] = {
        {"DoButton", "ミナテル", "Set wallpaper"},
        {"AddFileButton", "ファイルを追加", "Add file"},
        {"AddFolderButton", "フォルダを追加", "Add folder"},
        {"RemoveButton", "削除", "Delete"},
        {"HelpButton", "ヘルプ", "Help"},
        {"CloseButton", "閉じる", "Close"},
        // The edit box by its caption.
        {"Destination", "保存ファイル名", "Save file name"},
        // The lists by what they list.
        {"FileListBox", "ファイル一覧", "File list"},
        {"DirectoryListBox", "フォルダ一覧", "Folder list"},
        {"Image1", "プレビュー", "Preview"},
        {"Splitter1", "ファイル一覧の幅", "Width of the file list"},
        {"Splitter2", "フォルダ一覧の高さ", "Height of the folder list"},
    };
    for (TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SetProgramLanguage(language);
        TMainForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (const auto& c : cases)
            EXPECT_EQ(Name(form.findChild<QWidget*>(c.control)),
                      QString::fromUtf8(language == TLanguage::English ? c.english : c.name))
                << c.control;
        for (QWidget* control : form.TabChain())
            EXPECT_FALSE(Name(control).isEmpty()) << control->objectName().toStdString();
        // Here a combo box's name is its value, as Qt gives it: the bookmark and style
        // boxes are labelled by their captions, the others told by their hints.
        for (const auto& [box, caption] : {std::pair{"BookMark", "StaticText1"}, std::pair{"ShowType", "StaticText2"}}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(box));
            const auto labels = accessible->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1) << box;
            EXPECT_EQ(labels.front().first->object(), form.findChild<QWidget*>(caption)) << box;
        }
        for (const char* box : {"FilterComboBox", "DriveComboBox"}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(box));
            EXPECT_EQ(accessible->text(QAccessible::Description), form.findChild<QWidget*>(box)->toolTip()) << box;
            EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty()) << box;
        }
        const QAccessibleInterface* status = QAccessible::queryAccessibleInterface(form.StatusBar1);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->role(), QAccessible::StatusBar);
        form.StatusBar1->SetSimpleText("完了");
        EXPECT_EQ(status->text(QAccessible::Name), QString::fromUtf8(language == TLanguage::English ? "Done" : "完了"));
        EXPECT_EQ(form.Label4->accessibleDescription(),
                  QString::fromUtf8(language == TLanguage::English ? "The selected picture's file name and size"
                                                                   : "選択されている画像のファイル名と大きさ"));
    }
}

}  // namespace minateru
