// SPDX-License-Identifier: GPL-2.0-or-later
// The destination box keeps the bytes of a path that is not UTF-8, as the
// bookmarks do: the wallpaper is written at the path the data folder names. A
// destination that is the previewed picture's own file is refused.
#include "app/main_form.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/windows_directory.h"
#include "graphics/display/display.h"
#include "graphics/picture/graphic.h"
#include "platform/files/files.h"
#include "support/bmp_files.h"
#include "support/env_var.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace minateru {

TEST(Destination, KeepsTheBytesOfAHomeThatIsNotUtf8)
{
    SetScreenSizeOverride(64, 48);
    RemoveHive();
    TTempDir dir;
    // 壁紙 in EUC-JP, and a lone byte that no encoding reads as a character.
    const std::string home = dir.MakeDir("\xC9\xDA\xBB\xE6-\xFF");
    TEnvVar homeVar("HOME", home);
    TEnvVar dataVar("XDG_DATA_HOME", std::nullopt);
    const std::string expected = home + "/.local/share/minateru/ミナテル.bmp";
    ASSERT_EQ(DefaultDestination(), expected);

    TMessageBoxRecorder boxes;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(30, 90, 160));
    form.Image1->Picture().SetGraphic(std::make_unique<TImageGraphic>(image));
    form.DoButton->setEnabled(true);
    form.ShowType->setCurrentIndex(3);
    QTest::mouseClick(form.DoButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.Records().empty()) << boxes.Records()[0].Text;
    EXPECT_EQ(ReadFileBytes(expected).substr(0, 2), "BM");
    std::string wallpaper;
    EXPECT_TRUE(ReadDesktopWallpaper(wallpaper));
    EXPECT_EQ(wallpaper, expected);

    // Typing after the path keeps the bytes before it.
    form.Destination->setFocus();
    form.Destination->end(false);
    QTest::keyClicks(form.Destination, "x");
    form.ShowType->setCurrentIndex(1);
    QTest::mouseClick(form.DoButton, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(expected + "x").substr(0, 2), "BM");
    SetScreenSizeOverride(0, 0);
}

// The picture's own file under any name the destination can give it stays as it
// was, and nothing is recorded; another file is written as ever.
TEST(Destination, ThePreviewedPictureItselfIsRefused)
{
    SetScreenSizeOverride(64, 48);
    RemoveHive();
    TTempDir dir;
    const std::string picture = dir.Write("p.bmp", SolidBmp(5, 3, 0x2080C0));
    const std::string bytes = ReadFileBytes(picture);
    dir.Write("other.bmp", SolidBmp(2, 2, 0));
    dir.MakeDir("sub");
    ASSERT_EQ(symlink("p.bmp", dir.File("link.bmp").c_str()), 0);
    ASSERT_EQ(link(picture.c_str(), dir.File("hard.bmp").c_str()), 0);

    TMessageBoxRecorder boxes;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ChangeFolder(dir.Path());
    form.SelectFilePath(picture);
    ASSERT_EQ(form.Image1->Picture().Width(), 5);
    form.ShowType->setCurrentIndex(1);
    struct Case {
        std::string destination;
        bool refused;
    };
    const Case cases[] = {
        {picture, true},
        {"p.bmp", true},  // relative to the shown folder
        {dir.File("sub/../p.bmp"), true},
        {dir.File("link.bmp"), true},
        {dir.File("hard.bmp"), true},
        {dir.File("other.bmp"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        boxes.Clear();
        form.Destination->setText(QString::fromStdString(c.destination));
        QTest::mouseClick(form.DoButton, Qt::LeftButton);
        EXPECT_EQ(ReadFileBytes(picture), bytes);
        std::string wallpaper;
        EXPECT_TRUE(ReadDesktopWallpaper(wallpaper));
        if (c.refused) {
            ASSERT_EQ(boxes.Records().size(), 1u);
            EXPECT_EQ(boxes.Records()[0].Text, "保存先 " + c.destination + " は元の画像ファイルと同じファイルです.");
            EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
            EXPECT_EQ(wallpaper, "") << "nothing recorded";
        } else {
            EXPECT_TRUE(boxes.Records().empty());
            EXPECT_EQ(wallpaper, c.destination);
        }
    }
    // A double-click on a folder entry applies the previewed picture all the same,
    // and still not over its own file.
    boxes.Clear();
    form.Destination->setText(QString::fromStdString(picture));
    form.FileListBox->SelectFilePath(dir.File("sub"));
    emit form.FileListBox->DblClick();
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, "保存先 " + picture + " は元の画像ファイルと同じファイルです.");
    EXPECT_EQ(ReadFileBytes(picture), bytes);
    SetScreenSizeOverride(0, 0);
}

}  // namespace minateru
