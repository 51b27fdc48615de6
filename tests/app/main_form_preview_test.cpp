// SPDX-License-Identifier: GPL-2.0-or-later
// The preview inside the window: the frame's own layout must leave the image where
// the last successful update put it.
#include "app/main_form.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"
#include "widgets/panel.h"

#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace minateru {

namespace {
class PreviewInWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        ASSERT_TRUE(QImage(100, 20, QImage::Format_RGB32).save(QString::fromStdString(dir.File("wide.bmp")), "BMP"));
        dir.MakeDir("album");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }

    std::string before;
    TMessageBoxRecorder boxes;
    TTempDir dir;
    TMainForm form;
};
}  // namespace

TEST_F(PreviewInWindowTest, ResizeWithNoFileKeepsTheImagesBounds)
{
    form.SelectFilePath(dir.File("wide.bmp"));
    const QRect fitted = form.Image1->geometry();
    const QRect client = form.Panel1->contentsRect();
    // 100 × 20 in the frame: the full width, centred vertically.
    ASSERT_EQ(fitted, QRect(client.left() + 1, client.top() + (client.height() - 2 - (client.width() - 2) / 5) / 2 + 1,
                            client.width() - 2, (client.width() - 2) / 5));

    form.SelectFilePath(dir.File("album"));
    ASSERT_EQ(form.FileListBox->ItemIndex(), -1);
    form.resize(form.width() + 60, form.height() + 40);
    ASSERT_NE(form.Panel1->contentsRect(), client);
    EXPECT_FALSE(form.DoButton->isEnabled());
    EXPECT_EQ(form.Image1->geometry(), fitted);
    EXPECT_EQ(form.Label4->text(), "wide.bmp  100 X 20");

    // An update that loads fits the image to the new frame.
    form.SelectFilePath(dir.File("wide.bmp"));
    EXPECT_EQ(form.Image1->geometry().width(), form.Panel1->contentsRect().width() - 2);
    EXPECT_TRUE(boxes.Records().empty());
}

// After an unreadable picture the list, the info line and the apply name one file:
// the one the preview still shows. The arrow keys go on past the unreadable file.
TEST_F(PreviewInWindowTest, UnreadablePictureLeavesTheListOnTheFileShown)
{
    using testpictures::Gradient;
    using testpictures::MakeJPEG;
    const std::string pics = dir.MakeDir("pics");
    ASSERT_FALSE(MakeJPEG(dir, "pics/big.jpg", Gradient(64, 48)).empty());
    dir.Write("pics/broken.jpg", "\xFF\xD8\xFF\xE0 this header breaks off");
    ASSERT_FALSE(MakeJPEG(dir, "pics/c.jpg", Gradient(30, 20)).empty());
    form.ChangeFolder(pics);
    ASSERT_EQ(form.FileListBox->Items(), (std::vector<std::string>{"big.jpg", "broken.jpg", "c.jpg"}));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const std::string message = pics + "/broken.jpg\r は有効な画像ファイルではありません";

    auto expectShown = [&](const char* name, const char* info, int width) {
        EXPECT_EQ(form.FileListBox->SelectedFilePath(), pics + "/" + name);
        EXPECT_EQ(form.Label4->text().toStdString(), info);
        EXPECT_TRUE(form.DoButton->isEnabled());
        EXPECT_EQ(form.Image1->Picture().Width(), width);
    };
    auto click = [&](int row) {
        QWidget* rows = form.FileListBox->viewport();
        QTest::mouseClick(rows, Qt::LeftButton, {}, form.FileListBox->visualRect(form.FileListBox->model()->index(row, 0)).center());
    };
    struct {
        const char* how;
        std::function<void()> ontoBroken, onwards;
    } moves[] = {
        {"arrow keys", [&] { QTest::keyClick(form.FileListBox, Qt::Key_Down); },
         [&] { QTest::keyClick(form.FileListBox, Qt::Key_Down); }},
        {"mouse", [&] { click(1); }, [&] { click(2); }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.how);
        boxes.Clear();
        form.SelectFilePath(pics + "/big.jpg");
        form.FileListBox->setFocus();
        expectShown("big.jpg", "big.jpg  64 X 48", 64);

        move.ontoBroken();
        ASSERT_EQ(boxes.Records().size(), 1u);
        EXPECT_EQ(boxes.Records()[0].Text, message);
        expectShown("big.jpg", "big.jpg  64 X 48", 64);
        // Nothing is left selected that a resize would load again.
        form.resize(form.width() + 10, form.height());
        EXPECT_EQ(boxes.Records().size(), 1u);

        move.onwards();
        expectShown("c.jpg", "c.jpg  30 X 20", 30);
        EXPECT_EQ(boxes.Records().size(), 1u);
    }
}

}  // namespace minateru
