// SPDX-License-Identifier: GPL-2.0-or-later
// The language from the locale, the program's messages where they are shown, and
// Qt's own texts in the window's language.
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "widgets/application.h"
#include "widgets/language.h"
#include "widgets/message_box.h"
#include "widgets/shown_text.h"

#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace minateru {

namespace {
// Each test speaks its language and leaves the one the tests speak.
class Language : public ::testing::Test {
protected:
    // The program language is shared by the whole process. Resetting it here, rather than at the
    // end of each test, also covers a test that stops early at a failed ASSERT; otherwise later
    // tests would run in English.
    void TearDown() override { SetProgramLanguage(TLanguage::Japanese); }
};
}  // namespace

TEST(LanguageOfLocale, JapaneseAndThePlainLocalesGiveJapanese)
{
    using L = TLanguage;
    // The fields stand in the order of LanguageOfLocale's arguments, with nullptr for a variable
    // that is not set; an empty string counts the same, so an empty LC_ALL lets LC_MESSAGES
    // decide. "jam_JM" gives English because the language code is compared whole, not by its first
    // two letters. In "fr:en_GB:ja" the unknown fr is skipped and en_GB wins before ja is reached;
    // "fr:de" holds no spoken language, so LANG's ja_JP decides.
    struct {
        const char *all, *messages, *lang, *language;
        TLanguage expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, L::Japanese},
        {"", "", "", "", L::Japanese},
        {nullptr, nullptr, "C", nullptr, L::Japanese},
        {nullptr, nullptr, "POSIX", nullptr, L::Japanese},
        {nullptr, nullptr, "C.UTF-8", nullptr, L::Japanese},
        {nullptr, nullptr, "C.UTF-8", "en", L::Japanese},  // LANGUAGE counts only outside C
        {nullptr, "POSIX", "en_US.UTF-8", "en", L::Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, L::Japanese},
        {nullptr, nullptr, "ja", nullptr, L::Japanese},
        {nullptr, nullptr, "ja_JP.eucJP@x", nullptr, L::Japanese},
        {nullptr, nullptr, "en_GB.UTF-8", nullptr, L::English},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, L::English},
        {nullptr, nullptr, "jam_JM", nullptr, L::English},
        // LC_ALL over LC_MESSAGES over LANG.
        {"C", "en_US.UTF-8", "de_DE", nullptr, L::Japanese},
        {"ja_JP.UTF-8", "en_US.UTF-8", "de_DE", nullptr, L::Japanese},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, L::Japanese},
        {"", "en_US.UTF-8", "ja_JP.UTF-8", nullptr, L::English},
        // LANGUAGE's first entry of a language the program speaks.
        {nullptr, nullptr, "de_DE.UTF-8", "ja", L::Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", "fr:en_GB:ja", L::English},
        {nullptr, nullptr, "ja_JP.UTF-8", "fr:de", L::Japanese},
        {nullptr, nullptr, "en_US.UTF-8", "::ja_JP", L::Japanese},
    };
    // EXPECT lets the remaining rows run after a failure, and the message prints the four inputs,
    // "-" for nullptr, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.all, c.messages, c.lang, c.language), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-")
            << " " << (c.language ? c.language : "-");
}

// Messages are held in Japanese and turned into English only by ShownText, which has to recognise
// the finished text and carry its arguments over unchanged.
TEST_F(Language, MessagesAreShownInEnglishWithTheirArgumentsKept)
{
    SetProgramLanguage(TLanguage::English);
    const std::string hive = FormatText(kHiveDamagedMessage,
                                        {"/home/u/.config/minateru/registry.reg", "4 行目: 引用符が閉じていません"});
    struct {
        std::string held;
        const char* shown;
    } cases[] = {
        {std::string(Msg::DivByZero), "Division by zero"},
        {FormatText(Msg::FCreateError, {"/写真/ミナテル.bmp"}), "The file /写真/ミナテル.bmp cannot be created"},
        {FormatInt(Msg::JPEGError, 42), "JPEG error #42"},
        {FormatText(Msg::UnknownExtension, {""}), "Pictures with the extension . cannot be read"},
        {"線形補完処理中 7 %", "Resampling 7 %"},
        {"完了", "Done"},
        {hive, "The registry file /home/u/.config/minateru/registry.reg is damaged (line 4: a quotation mark is not "
               "closed)"},
        {"/home/u/d は画像ファイルではなくフォルダです", "/home/u/d is a folder, not a picture file"},
        // A path that holds a message's words is still the path.
        {"/ファイル a を開けません は画像ファイルではなくソケットです",
         "/ファイル a を開けません is a socket, not a picture file"},
        {"/a に書き込めません に書き込めません", "/a に書き込めません cannot be written"},
        {"/x.bmp\r は有効な画像ファイルではありません", "/x.bmp\r is not a valid picture file"},
        {"%s に書き込めません", "%s cannot be written"},
        // The kinds beyond the form's: their names and the packages stay as they are.
        {"PNG イメージは有効ではありません", "The PNG image is not valid"},
        {"ビットマップ イメージは有効ではありません", "The bitmap image is not valid"},
        {"WebP 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です",
         "WebP pictures need the package qt6-image-formats-plugins to be read"},
        {"/a.webp\rWebP 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です",
         "/a.webp\rWebP pictures need the package qt6-image-formats-plugins to be read"},
        // Bytes that are no UTF-8 pass through as they are.
        {"/\xff\xfe.bmp に書き込めません", "/\xff\xfe.bmp cannot be written"},
        // What no pattern makes stays as it is, whole.
        {"plain", "plain"},
        {"JPEG エラー #", "JPEG エラー #"},
        {"完了.", "完了."},
        {"", ""},
    };
    // held goes into the failure message, as it identifies the row.
    for (const auto& c : cases)
        EXPECT_EQ(ShownText(c.held), c.shown) << c.held;
}

TEST_F(Language, JapaneseShowsEveryMessageByteForByte)
{
    SetProgramLanguage(TLanguage::Japanese);
    // With Japanese set, the held text is already the text to show, so ShownText must return it
    // unchanged, whether it is a fixed message, one with a path or one with a number.
    for (const std::string& held : {std::string(Msg::DivByZero), FormatText(Msg::FOpenError, {"/a.bmp"}),
                                   std::string("線形補完処理中 7 %"), std::string("( 現在設定されている壁紙 )")})
        EXPECT_EQ(ShownText(held), held);
    EXPECT_EQ(Tr("TMainForm", "ブックマーク(&B)"), QString::fromUtf8("ブックマーク(&B)"));
    // Whatever the program speaks, a text can be had in either language.
    EXPECT_EQ(TrIn(TLanguage::English, "TMainForm", "並べて表示"), QStringLiteral("Tile"));
    // The other direction: English is now the program's language, yet TrIn still gives the
    // Japanese text, so its language argument outweighs the setting.
    SetProgramLanguage(TLanguage::English);
    EXPECT_EQ(TrIn(TLanguage::Japanese, "TMainForm", "並べて表示"), QString::fromUtf8("並べて表示"));
}

TEST_F(Language, ErrorBoxSaysItInEnglishWithItsFullStop)
{
    SetProgramLanguage(TLanguage::English);
    // The recorder must exist before the first box is raised; it keeps each box's caption and text
    // for the checks below.
    TMessageBoxRecorder boxes;
    // Guarded catches the exception and reports it in a box. That path adds the full stop: the
    // message alone has none, and the text given straight to MessageBox below stays without one.
    Application::Guarded([] { throw EFOpenError(FormatText(Msg::FOpenError, {"/a.bmp"})); });
    MessageBox("/x.bmp\r は有効な画像ファイルではありません");
    // ASSERT, because the lines below index both records and must not run with fewer.
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[0].Caption, "Minateru");
    EXPECT_EQ(boxes.Records()[0].Text, "The file /a.bmp cannot be opened.");
    EXPECT_EQ(boxes.Records()[1].Text, "/x.bmp\r is not a valid picture file");
}

// The edit box's own menu is Qt's: Japanese where the window is, English in English.
TEST_F(Language, QtsOwnTextsSpeakTheWindowsLanguage)
{
    // Builds a new edit box and menu on each call, so the texts are those of the language set at
    // that moment. Separators are left out, and what follows a tab in an action's text, its
    // shortcut, is cut off.
    const auto menuTexts = [] {
        QLineEdit edit(QStringLiteral("text"));
        // The caller owns this menu. Declared after edit, it is destroyed first, while the box it
        // belongs to still exists.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        return texts;
    };
    SetProgramLanguage(TLanguage::English);
    const QStringList english = menuTexts();
    // An empty list would let the size comparison and the loop below pass without checking a
    // single text.
    ASSERT_FALSE(english.isEmpty());
    EXPECT_TRUE(english.contains(QStringLiteral("&Copy"))) << english.join(u'|').toStdString();
    SetProgramLanguage(TLanguage::Japanese);
    const QStringList japanese = menuTexts();
    // The same menu must come back in both languages, so an entry missing in one of them shows up
    // here.
    ASSERT_EQ(japanese.size(), english.size());
    for (const QString& text : japanese) {
        // Kana and the common kanji lie above U+3000, for example コ at U+30B3, while Latin
        // letters, "&" and brackets lie far below. One such character is enough, because a
        // Japanese entry may also carry an ASCII access key.
        const bool hasJapanese = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        EXPECT_TRUE(hasJapanese) << text.toStdString();
    }
}

}  // namespace minateru
