// SPDX-License-Identifier: GPL-2.0-or-later
// The window in both languages: every caption, hint and item as written, or in
// English; what it keeps (the bookmark list's entry, the status text) stays as written.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/language.h"
#include "widgets/message_box.h"
#include "widgets/panel.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace minateru {

namespace {
// Builds the main window in a chosen program language and compares what the user sees with tables
// that hold the texts in Japanese and English. The language is state the whole program shares, so
// each test sets it before it creates a TMainForm, and TearDown puts Japanese back even when an
// assertion has ended the test early. One test builds a window per language and walks its
// controls, lists and status line; the other opens an unreadable picture in English and checks the
// message.
class WindowLanguage : public ::testing::Test {
protected:
    void TearDown() override { SetProgramLanguage(TLanguage::Japanese); }
};

// Tries the button type, then the label type. A control that is neither gives a null QString,
// which Qt treats as equal to the empty caption in the table, so for such a control only the hint
// is put to the test.
QString Caption(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return {};
}
}  // namespace

TEST_F(WindowLanguage, EveryCaptionHintAndItemIsJapaneseOrEnglish)
{
    // The & marks the access key. Both captions of a control use the same letter, as in 削除(&D) and
    // &Delete, so a new translation has to contain that letter: "Set wallpape&r" keeps R.
    struct {
        const char* name;
        const char *caption, *hint;                // as written
        const char *englishCaption, *englishHint;  // in English
    } controls[] = {
        {"StaticText1", "ブックマーク(&B)", "", "&Bookmarks", ""},
        {"AddFolderButton", "フォルダを追加(&A)", "現在選択されているディレクトリをブックマークに登録します",
         "&Add folder", "Adds the selected folder to the bookmarks"},
        {"AddFileButton", "ファイルを追加(&F)", "現在選択されているファイルをブックマークに登録します", "Add &file",
         "Adds the selected file to the bookmarks"},
        {"RemoveButton", "削除(&D)", "現在選択されているブックマークを削除します", "&Delete",
         "Deletes the selected bookmark"},
        {"StaticText3", "保存ファイル名(&N)", "", "Save file &name", ""},
        {"Destination", "", "保存先ファイル名を指定します。通常この項目は変更する必要がありません", "",
         "Names the file the wallpaper is saved to. Normally it need not be changed"},
        {"StaticText2", "表示方法(&S)", "", "&Style", ""},
        {"ShowType", "", "壁紙の表示スタイルを指定します", "", "Chooses how the wallpaper is displayed"},
        {"DoButton", "ミナテル(&R)", "ミナテルを実行します", "Set wallpape&r", "Sets the picture as the desktop wallpaper"},
        {"HelpButton", "ヘルプ(&H)", "", "&Help", ""},
        {"CloseButton", "閉じる(&C)", "", "&Close", ""},
        {"FilterComboBox", "", "リストに表示するファイルの種類を指定します", "", "Chooses the kinds of file the list shows"},
        {"FileListBox", "", "画像ファイルを指定します", "", "Chooses the picture file"},
        {"DriveComboBox", "", "画像ファイルのあるドライブを指定します", "", "Chooses the drive that holds the pictures"},
        {"DirectoryListBox", "", "画像ファイルのあるディレクトリを指定します", "",
         "Chooses the folder that holds the pictures"},
        {"Panel1", "", "現在選択されているファイルのサムネイル画像を表示します", "", "Shows a thumbnail of the selected file"},
    };
    // Rows follow the item order of ShowType. Column 0 is Japanese and column 1 English, because
    // the bool english is used as the index below.
    const char* styles[][2] = {
        {"中央に表示（アスペクト比固定で拡大）", "Centre, fit to the screen (keep the aspect ratio)"},
        {"中央に表示", "Centre"},
        {"並べて表示", "Tile"},
        {"拡大して表示", "Stretch"},
        {"中央に表示（アスペクト比固定で拡大、高画質）", "Centre, fit to the screen (keep the aspect ratio, high quality)"},
    };
    const char* filters[][2] = {
        {"全ての画像(*.bmp,*.jpeg)", "All pictures (*.bmp,*.jpeg)"},
        {"ビットマップ(*.bmp)", "Bitmaps (*.bmp)"},
        {"JPEG画像(*.jpeg,*jpg)", "JPEG pictures (*.jpeg,*jpg)"},
        {"読み込める全ての画像", "All readable pictures"},
        {"PNG画像(*.png)", "PNG pictures (*.png)"},
        {"GIF画像(*.gif)", "GIF pictures (*.gif)"},
        {"WebP画像(*.webp)", "WebP pictures (*.webp)"},
        {"TIFF画像(*.tif,*.tiff)", "TIFF pictures (*.tif,*.tiff)"},
        {"SVG画像(*.svg)", "SVG pictures (*.svg)"},
        {"HEIF画像(*.heic,*.heif)", "HEIF pictures (*.heic,*.heif)"},
        {"AVIF画像(*.avif)", "AVIF pictures (*.avif)"},
    };
    // Filled on the Japanese pass and compared on the English one, so it must live outside the
    // loop.
    std::vector<std::string> masks;
    for (TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SetProgramLanguage(language);
        const bool english = language == TLanguage::English;
        SCOPED_TRACE(english ? "English" : "Japanese");
        // Created after the language is set and destroyed at the end of the pass, so the test
        // covers a window built in a language, not one that is switched while open.
        TMainForm form;
        for (const auto& c : controls) {
            QWidget* control = form.findChild<QWidget*>(c.name);
            // Must be fatal, since the next lines use the pointer.
            ASSERT_NE(control, nullptr) << c.name;
            EXPECT_EQ(Caption(control), QString::fromUtf8(english ? c.englishCaption : c.caption)) << c.name;
            EXPECT_EQ(control->toolTip(), QString::fromUtf8(english ? c.englishHint : c.hint)) << c.name;
        }
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(english ? "Nagitera 1.2" : "ナギテラ 1.2"));
        EXPECT_EQ(form.windowIconText(), QString::fromUtf8(english ? "Minateru" : "ミナテル"));
        EXPECT_EQ(form.Explore1->text(), QString::fromUtf8(english ? "Op&en folder" : "エクスプローラ(&E)"));
        // This caption is the same in both languages.
        EXPECT_EQ(form.Panel3->Caption(), "Panel3");
        // Stops the test before the loop if the number of items is not the number of rows in
        // styles.
        ASSERT_EQ(form.ShowType->count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(form.ShowType->itemText(i), QString::fromUtf8(styles[i][english])) << i;
        // A filter added to the window needs a row in the table at the same position, or the test
        // ends here.
        ASSERT_EQ(form.FilterComboBox->Items().size(), std::size(filters));
        for (std::size_t i = 0; i < std::size(filters); ++i)
            EXPECT_EQ(form.FilterComboBox->Items()[i].label, filters[i][english]) << i;
        // The masks are the same in every language.
        std::vector<std::string> shown;
        for (const TFilterItem& item : form.FilterComboBox->Items())
            shown.push_back(item.mask);
        // On the first pass the list is then compared with itself; the check has force from the
        // second pass on.
        if (masks.empty())
            masks = shown;
        EXPECT_EQ(shown, masks);
        EXPECT_EQ(form.FileListBox->Mask(), "*.bmp;*.jpeg;*.jpg");
        // The fixed bookmark shows in the language; its text, as the list keeps it, does not change.
        EXPECT_EQ(form.BookMark->itemText(0), QString::fromUtf8(english ? "( Current wallpaper )" : "( 現在設定されている壁紙 )"));
        EXPECT_EQ(form.Bookmarks().Text(0), "( 現在設定されている壁紙 )");
        // The status line shows the text in the language and keeps it as written.
        form.StatusBar1->SetSimpleText("線形補完処理中 50 %");
        // The figure is carried over into the translation: 50 % stays 50 % while the words before
        // it change.
        EXPECT_EQ(form.StatusBar1->ShownText(), QString::fromUtf8(english ? "Resampling 50 %" : "線形補完処理中 50 %"));
        EXPECT_EQ(form.StatusBar1->SimpleText(), "線形補完処理中 50 %");
    }
}

TEST_F(WindowLanguage, TheInvalidPictureMessageIsEnglish)
{
    SetProgramLanguage(TLanguage::English);
    TTempDir dir;
    // Starts with the letters BM, as a bitmap does, but plain text follows where the header
    // belongs.
    const std::string broken = dir.Write("broken.bmp", "BM not a bitmap");
    // Created before the form, so a box raised while the window is built or shown would also be
    // counted and break the expected total of one.
    TMessageBoxRecorder boxes;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.SelectFilePath(broken);
    // The message has to be recorded by the time SelectFilePath returns, as no events are
    // processed in between. Fatal, because Records()[0] is read next.
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Caption, "Minateru");
    // The full path comes first, and a carriage return parts it from the sentence.
    EXPECT_EQ(boxes.Records()[0].Text, broken + "\r is not a valid picture file");
}

}  // namespace minateru
