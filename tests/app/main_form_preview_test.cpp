// SPDX-License-Identifier: GPL-2.0-or-later
// The preview inside the window: the frame's own layout must leave the image where
// the last successful update put it.
#include "app/main_form.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"
#include "widgets/panel.h"

#include <QImage>
#include <QLabel>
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

}  // namespace minateru
