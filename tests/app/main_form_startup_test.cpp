// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up sequence: what the window shows once it has run, and which control
// takes the focus.
#include "app/main_form.h"
#include "graphics/readers/picture.h"
#include "support/hive_file.h"
#include "widgets/message_box.h"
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

namespace minateru {

// Builds a fresh TMainForm in every test and checks the state its constructor leaves in the
// controls; the window is shown only where focus or exposure is tested. The hive file is the
// input: WriteHive and RemoveHive set the desktop values behind the ShowType choice, so they must
// run before the form is constructed. Tests that write a hive remove it at their end, which keeps
// their values out of later tests. Where boxes matter, a TMessageBoxRecorder is declared ahead of
// the form to catch those raised during construction.
TEST(StartUp, LeavesTheControlsAsTheSequenceSetsThem)
{
    RemoveHive();
    TMessageBoxRecorder boxes;
    TMainForm form;
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(form.windowTitle(), "ナギテラ 1.2");
    EXPECT_EQ(form.BookMark->count(), 1);
    EXPECT_EQ(form.BookMark->itemText(0), "( 現在設定されている壁紙 )");
    // The list holds its one entry, but -1 means that start-up selects none.
    EXPECT_EQ(form.BookMark->currentIndex(), -1);
    EXPECT_EQ(form.Destination->text().toStdString(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/minateru/ミナテル.bmp");
    EXPECT_EQ(form.ShowType->count(), 5);
    // The same index as the case below with a key but no values; without the key it would be 0.
    EXPECT_EQ(form.ShowType->currentIndex(), 1) << "the default hive's key holds no values";
    EXPECT_EQ(form.FilterComboBox->currentIndex(), 0);
    EXPECT_EQ(form.FileListBox->Mask(), "*.bmp;*.jpeg;*.jpg");
    EXPECT_EQ(form.StatusBar1->SimpleText(), "");
    EXPECT_EQ(form.Label4->text(), "");
    EXPECT_TRUE(form.acceptDrops());
}

TEST(StartUp, FilterKeepsTheFormsThreeItemsFirstAndOffersEveryKind)
{
    TMainForm form;
    const std::vector<TFilterItem>& items = form.FilterComboBox->Items();
    // Guards the reads below: begin() + 3, items[3] and begin() + 4 need at least four items.
    ASSERT_GE(items.size(), 4u);
    const std::vector<TFilterItem> form3(items.begin(), items.begin() + 3);
    EXPECT_EQ(form3, (std::vector<TFilterItem>{{"全ての画像(*.bmp,*.jpeg)", "*.bmp;*.jpeg;*.jpg"},
                                               {"ビットマップ(*.bmp)", "*.bmp"},
                                               {"JPEG画像(*.jpeg,*jpg)", "*.jpeg;*jpg"}}));
    // Then one item of every kind the pictures load, in the order of the kinds.
    std::string every;
    // Only the first extension goes without a leading semicolon. The mask is compared as one
    // string, so the order of PictureExtensions() counts as well as its content.
    for (const std::string_view extension : PictureExtensions())
        every += (every.empty() ? "*." : ";*.") + std::string(extension);
    EXPECT_EQ(items[3], (TFilterItem{"読み込める全ての画像", every}));
    // And each family beyond the form's on its own, every extension in one of them.
    const std::vector<TFilterItem> families(items.begin() + 4, items.end());
    // The whole tail is compared, so a family added, dropped or moved in the filter needs the same
    // change here.
    EXPECT_EQ(families, (std::vector<TFilterItem>{{"PNG画像(*.png)", "*.png"},
                                                  {"GIF画像(*.gif)", "*.gif"},
                                                  {"WebP画像(*.webp)", "*.webp"},
                                                  {"TIFF画像(*.tif,*.tiff)", "*.tif;*.tiff"},
                                                  {"SVG画像(*.svg)", "*.svg"},
                                                  {"HEIF画像(*.heic,*.heif)", "*.heic;*.heif"},
                                                  {"AVIF画像(*.avif)", "*.avif"}}));
    EXPECT_EQ(form.FilterComboBox->currentIndex(), 0);
}

TEST(StartUp, FirstActivationFocusesTheFirstEnabledControl)
{
    TMainForm form;
    form.show();
    form.activateWindow();
    // Until the window is active no widget has the application's focus, and focusWidget() would
    // return null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Nothing is selected in the file list, so the preview has disabled the apply
    // button, and the focus goes to the next control of the tab order.
    EXPECT_FALSE(form.DoButton->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.Destination);
}

TEST(StartUp, SelectsTheStyleTheDesktopValuesGive)
{
    // The expected style is an index into ShowType, not the WallpaperStyle value: "2" gives 3
    // untiled, but 2 once TileWallpaper is "1". An absent key (0) differs from a key without
    // values (1).
    struct {
        const char* values;
        bool withKey;
        int style;
    } cases[] = {
        {"", false, 0},
        {"", true, 1},
        {"\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"0\"", true, 1},
        {"\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=\"2\"", true, 2},
        {"\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"", true, 3},
    };
    for (const auto& c : cases) {
        WriteHive(c.values, c.withKey);
        TMessageBoxRecorder boxes;
        TMainForm form;
        EXPECT_TRUE(boxes.Records().empty()) << c.values;
        EXPECT_EQ(form.ShowType->currentIndex(), c.style) << c.values;
    }
    RemoveHive();
}

TEST(StartUp, AFailingLastStepShowsTheErrorBoxAndTheWindowStillOpens)
{
    // The other cases write TileWallpaper as a quoted string; a dword has the wrong type, which
    // makes reading it fail.
    WriteHive("\"TileWallpaper\"=dword:00000001");
    TMessageBoxRecorder boxes;
    TMainForm form;
    // An ASSERT, because the next lines index the first record.
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, "'TileWallpaper' のデータ型が不正です.");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(form.ShowType->currentIndex(), 0);
    EXPECT_FALSE(form.Destination->text().isEmpty()) << "the steps before it ran";
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    RemoveHive();
}

}  // namespace minateru
