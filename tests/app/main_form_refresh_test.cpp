// SPDX-License-Identifier: GPL-2.0-or-later
// F5 in the window, pressed as the keyboard delivers it to the control that has the
// focus: the lists are read again, the selection stays where its entry is still
// there, and the preview stays as it is while the selected file is unchanged.
#include "app/main_form.h"
#include "graphics/readers/picture.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace minateru {

using testpictures::Gradient;

namespace {
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        pics = dir.MakeDir("pics");
        Bmp("pics/big.bmp", 64, 48);
        Bmp("pics/c.bmp", 30, 20);
        form = std::make_unique<TMainForm>(dir.File("minateru.ini"));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->SelectFilePath(pics + "/big.bmp");
        ASSERT_TRUE(form->DoButton->isEnabled());
    }
    void TearDown() override
    {
        form.reset();
        ASSERT_EQ(chdir(before.c_str()), 0);
    }
    void Bmp(const std::string& name, int w, int h)
    {
        ASSERT_TRUE(Gradient(w, h).save(QString::fromStdString(dir.File(name)), "BMP"));
    }
    void F5(QWidget* focus)
    {
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_F5);
    }
    std::string Info() const { return form->Label4->text().toStdString(); }

    TMessageBoxRecorder boxes;
    TTempDir dir;
    std::string before, pics;
    std::unique_ptr<TMainForm> form;
};
}  // namespace

TEST_F(RefreshTest, F5ReadsTheListsAgainFromAnyControl)
{
    for (QWidget* focus : std::initializer_list<QWidget*>{form->Destination, form->FileListBox, form->DoButton}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        const std::string name = "new-" + focus->objectName().toStdString() + ".bmp";
        Bmp("pics/" + name, 8, 8);
        dir.MakeDir("pics/sub-" + focus->objectName().toStdString());
        const uint64_t shown = form->Image1->Picture().Generation();
        const QString destination = form->Destination->text();

        F5(focus);
        const auto& items = form->FileListBox->Items();
        EXPECT_NE(std::find(items.begin(), items.end(), name), items.end());
        EXPECT_NE(form->DirectoryListBox->findItems("sub-" + focus->objectName(), Qt::MatchEndsWith).size(), 0);
        EXPECT_EQ(form->FileListBox->SelectedFilePath(), pics + "/big.bmp");
        EXPECT_EQ(form->Image1->Picture().Generation(), shown) << "the picture is not loaded again";
        EXPECT_EQ(Info(), "big.bmp  64 X 48");
        EXPECT_TRUE(form->DoButton->isEnabled());
        EXPECT_EQ(form->Destination->text(), destination);
    }
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(RefreshTest, F5ShowsWhatBecameOfTheSelectedFileAndItsFolder)
{
    // Other bytes: the preview shows them.
    Bmp("pics/big.bmp", 50, 40);
    F5(form->FileListBox);
    EXPECT_EQ(form->FileListBox->SelectedFilePath(), pics + "/big.bmp");
    EXPECT_EQ(Info(), "big.bmp  50 X 40");

    // Gone: nothing is selected, the buttons go off, the picture stays.
    std::filesystem::remove(pics + "/big.bmp");
    F5(form->FileListBox);
    EXPECT_EQ(form->FileListBox->ItemIndex(), -1);
    EXPECT_EQ(form->FileListBox->Items(), std::vector<std::string>{"c.bmp"});
    EXPECT_FALSE(form->DoButton->isEnabled());
    EXPECT_EQ(Info(), "big.bmp  50 X 40");

    // The folder gone: the nearest one above it.
    std::filesystem::remove_all(pics);
    F5(form->FileListBox);
    EXPECT_EQ(form->CurrentFolder(), dir.Path() + "/");
    EXPECT_EQ(form->FileListBox->Directory(), dir.Path());
    EXPECT_TRUE(boxes.Records().empty());
}

}  // namespace minateru
