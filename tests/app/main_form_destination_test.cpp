// SPDX-License-Identifier: GPL-2.0-or-later
// The destination box keeps the bytes of a path that is not UTF-8, as the
// bookmarks do: the wallpaper is written at the path the data folder names.
#include "app/main_form.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/windows_directory.h"
#include "graphics/display.h"
#include "graphics/graphic.h"
#include "platform/files/files.h"
#include "support/env_var.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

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

}  // namespace minateru
