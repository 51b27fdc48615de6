// SPDX-License-Identifier: GPL-2.0-or-later
// The bookmark list on the window: adding, removing and the jump to a chosen entry,
// with real folders and pictures and the user's choices made by mouse and keyboard.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "support/hive_file.h"
#include "support/kind_files.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/message_box.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include <vector>

namespace minateru {

namespace {
using TList = std::vector<std::string>;
// The tests find this text at index 0 of the list, so the bookmarks they append count from index
// 1.
const std::string Fixed = "( 現在設定されている壁紙 )";

class Bookmarks : public ::testing::Test {
protected:
    // The window is shown and exposed first because the tests drive it with real mouse clicks, and
    // it is left in folder a with its two pictures listed. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        // Folder b/sub gets no picture, which is what lets a jump there end with an empty
        // selection.
        for (const char* name : {"a/one.bmp", "a/two.bmp", "b/three.bmp"}) {
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(qRgb(30, 60, 90));
            ASSERT_TRUE(image.save(QString::fromStdString(dir.File(name)), "BMP"));
        }
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ChangeFolder(a);
    }
    // Drops the hive a test may have written, so that its Wallpaper value does not reach the next
    // test.
    void TearDown() override { RemoveHive(); }

    // Goes past the buttons, so a test can also set up entries such as "" or a path that does not
    // exist.
    void Append(const TList& texts)
    {
        for (const std::string& text : texts)
            form.Bookmarks().Append(text);
    }
    // Reads the widget rather than the object behind it, so the result includes the fixed entry
    // and shows order and duplicates as the user sees them.
    TList Entries() const
    {
        TList list;
        for (int i = 0; i < form.BookMark->count(); ++i)
            list.push_back(form.BookMark->itemText(i).toStdString());
        return list;
    }
    // The user picks entry index from the open list with the mouse.
    void Choose(int index)
    {
        // The popup has to be open before the entry's place is asked for. visualRect answers in
        // the viewport's coordinates, which is why the click goes to the viewport and not to the
        // view.
        form.BookMark->showPopup();
        QAbstractItemView* view = form.BookMark->view();
        const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // An ASSERT in a helper leaves only the helper; the calling test goes on with the failure
        // recorded.
        ASSERT_EQ(form.BookMark->currentIndex(), index);
    }
    // Checks that the selection took hold, so a later "still selected" means the tested action
    // left it alone.
    void SelectFile(const std::string& path)
    {
        form.FileListBox->SelectFilePath(path);
        ASSERT_EQ(form.FileListBox->SelectedFilePath(), path);
    }
    std::string Folder() { return form.CurrentFolder(); }
    std::string Selected() { return form.FileListBox->SelectedFilePath(); }

    // Order matters: the paths and the window are built from dir, and boxes exists before form.
    // Destruction runs the other way, so the window goes first and the folders last.
    TTempDir dir;
    const std::string a = dir.MakeDir("a") + "/";
    const std::string b = dir.MakeDir("b") + "/";
    const std::string sub = dir.MakeDir("b/sub") + "/";
    TMessageBoxRecorder boxes;
    // The window starts from a settings file of its own, which does not exist.
    TMainForm form{dir.File("minateru.ini")};
};
}  // namespace

TEST_F(Bookmarks, AddingAFolderSelectsItsFirstEntryWithoutAJump)
{
    SelectFile(a + "one.bmp");
    QTest::mouseClick(form.AddFolderButton, Qt::LeftButton);
    // The second click adds a twin instead of being refused. Index 1 afterwards, not 2, shows that
    // the first of two equal entries is the one selected.
    QTest::mouseClick(form.AddFolderButton, Qt::LeftButton);
    EXPECT_EQ(Entries(), (TList{Fixed, a, a}));
    EXPECT_EQ(form.BookMark->currentIndex(), 1);
    EXPECT_EQ(form.BookMark->currentText().toStdString(), a);
    // A jump to the folder would have left no file selected.
    EXPECT_EQ(Selected(), a + "one.bmp");
}

TEST_F(Bookmarks, AFolderDifferingOnlyInCaseIsAnotherFolderAndRemoveTakesOnlyItsOwn)
{
    // Needs a file system that tells "B" from "b"; the two must be separate folders.
    const std::string upper = dir.MakeDir("B") + "/";
    Append({upper, a});
    form.ChangeFolder(b);
    QTest::mouseClick(form.AddFolderButton, Qt::LeftButton);
    EXPECT_EQ(Entries(), (TList{Fixed, upper, a, b}));
    // Index 3 is b's own entry. A match that ignored case would have stopped at index 1, the entry
    // of "B".
    EXPECT_EQ(form.BookMark->currentIndex(), 3);
    EXPECT_EQ(Folder(), b);

    QTest::mouseClick(form.RemoveButton, Qt::LeftButton);
    EXPECT_EQ(Entries(), (TList{Fixed, upper, a}));
    // The selection ends up empty; no neighbouring entry takes the place of the removed one.
    EXPECT_EQ(form.BookMark->currentIndex(), -1);
    EXPECT_EQ(form.BookMark->currentText(), "");
}

TEST_F(Bookmarks, FindMatchesExactlyFirstAndIgnoresCaseOnlyForTheSameFolder)
{
    const std::string upper = dir.MakeDir("B") + "/";
    // A name that reaches the same folder in other letters, as a file system that
    // ignores case gives.
    ASSERT_EQ(symlink("b", dir.File("Sub").c_str()), 0);
    // The entries sit at 1, 2 and 3. "B" stands before "b" on purpose: looking up b must pass over
    // entry 1, which differs only in case, and give 2.
    Append({upper, b, dir.File("Sub") + "/"});
    const struct {
        std::string text;
        int index;
    } cases[] = {
        {b, 2},
        {upper, 1},
        {dir.File("SUB") + "/", -1},  // nothing of that name: no folder to be the same
        {dir.File("sub") + "/", -1},
        {dir.File("sUB") + "/", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form.Bookmarks().Find(c.text), c.index) << c.text;
    // Once "sub" names the same folder as "Sub", the entry of "Sub" is its entry.
    ASSERT_EQ(symlink("b", dir.File("sub").c_str()), 0);
    // Entry 2 reaches the same folder through the symlink, yet 3 is expected: being the same
    // folder is not enough, the names must also agree apart from case.
    EXPECT_EQ(form.Bookmarks().Find(dir.File("sub") + "/"), 3);
}

TEST_F(Bookmarks, ANameWithALineBreakIsRefusedWithAMessage)
{
    // The break is in the folder's name, so the path of pic.bmp contains it although the file's
    // own name does not. Both buttons must refuse.
    const std::string odd = dir.MakeDir("line\nbreak") + "/";
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(30, 60, 90));
        ASSERT_TRUE(image.save(QString::fromStdString(odd + "pic.bmp"), "BMP"));
    }
    form.ChangeFolder(odd);
    ASSERT_EQ(Folder(), odd);
    QTest::mouseClick(form.AddFolderButton, Qt::LeftButton);
    SelectFile(odd + "pic.bmp");
    QTest::mouseClick(form.AddFileButton, Qt::LeftButton);
    EXPECT_EQ(Entries(), TList{Fixed});
    // One box for each click, in click order: first the folder, then the file.
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[0].Text, "名前に改行を含む " + odd + " はブックマークに登録できません.");
    EXPECT_EQ(boxes.Records()[1].Text, "名前に改行を含む " + odd + "pic.bmp はブックマークに登録できません.");
}

TEST_F(Bookmarks, AddingAFileAppendsItsPathAndKeepsTheSelection)
{
    SelectFile(a + "two.bmp");
    QTest::mouseClick(form.AddFileButton, Qt::LeftButton);
    EXPECT_EQ(form.BookMark->currentIndex(), -1);
    // Starts again from another selection. Index 0 must survive as -1 did, which tells keeping the
    // selection apart from clearing it.
    form.BookMark->setCurrentIndex(0);
    form.FileListBox->SetItemIndex(-1);
    // Nothing selected in the file list: the operation tests nothing and adds "".
    form.AddFileBookmark();
    EXPECT_EQ(Entries(), (TList{Fixed, a + "two.bmp", ""}));
    EXPECT_EQ(form.BookMark->currentIndex(), 0);
}

TEST_F(Bookmarks, RemoveDeletesOnlyTheSelectedBookmark)
{
    struct TCase {
        int selected;
        TList after;
        int selectedAfter;
    };
    // Positions are 0 fixed, 1 a, 2 b, 3 a. Removing 3 leaves a, b and removing 1 leaves b, a, so
    // the two equal entries show that removal goes by position and not by text.
    const TCase cases[] = {
        {0, {Fixed, a, b, a}, 0},    // the fixed entry stays, and so does the selection
        {-1, {Fixed, a, b, a}, -1},  // nothing selected: nothing deleted
        {3, {Fixed, a, b}, -1},      // the entry at that position, not its twin
        {1, {Fixed, b, a}, -1},
    };
    for (const TCase& c : cases) {
        form.BookMark->clear();
        // clear() takes the fixed entry too, so it is put back by hand along with the bookmarks
        // the previous case may have deleted.
        Append({Fixed, a, b, a});
        form.BookMark->setCurrentIndex(c.selected);
        QTest::mouseClick(form.RemoveButton, Qt::LeftButton);
        EXPECT_EQ(Entries(), c.after) << c.selected;
        EXPECT_EQ(form.BookMark->currentIndex(), c.selectedAfter) << c.selected;
    }
}

TEST_F(Bookmarks, ChoosingABookmarkShowsItsFolderAndSelectsItsFile)
{
    Append({b + "three.bmp", sub, a});
    SelectFile(a + "one.bmp");
    Choose(1);
    EXPECT_EQ(Folder(), b);
    EXPECT_EQ(Selected(), b + "three.bmp");
    EXPECT_EQ(form.BookMark->currentText().toStdString(), b + "three.bmp");

    // A folder entry after a file entry: the empty selection shows that three.bmp did not stay
    // selected from the jump before.
    Choose(2);
    EXPECT_EQ(Folder(), sub);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(form.BookMark->currentIndex(), 2);
    EXPECT_TRUE(boxes.Records().empty());
}

// ":" is a character of a name here, not a drive's: the jump's first step goes to the
// file's own folder, never to a folder named like the text before the ":".
TEST_F(Bookmarks, AColonInTheNameIsNoFolderDelimiter)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    ASSERT_TRUE(image.save(QString::fromStdString(b + "x:y.bmp"), "BMP"));
    // A real folder with the name up to the ":" exists, so a path split at the colon would find
    // somewhere to go and be noticed below.
    dir.MakeDir("b/x:");
    Append({b + "x:y.bmp"});
    std::vector<std::string> read;
    // Notes the folder at each change the list reports. A detour through another folder would
    // still end on the right file, and only this record would show it.
    QObject::connect(form.FileListBox, &TFileListBox::Change, [&] { read.push_back(form.FileListBox->Directory()); });
    Choose(1);
    EXPECT_EQ(Selected(), b + "x:y.bmp");
    for (const std::string& folder : read)
        EXPECT_EQ(folder + "/", b);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Bookmarks, ChoosingAnEmptyOrGoneEntryDoesNothing)
{
    // Three kinds of dead entry: 1 is empty, 2 names a missing folder, 3 a missing file in a
    // folder that exists.
    Append({"", dir.File("gone/"), a + "gone.bmp", b});
    SelectFile(a + "one.bmp");
    for (int entry : {1, 2, 3}) {
        Choose(entry);
        EXPECT_EQ(Folder(), a) << entry;
        EXPECT_EQ(Selected(), a + "one.bmp") << entry;
        EXPECT_EQ(form.BookMark->currentIndex(), entry);
    }
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Bookmarks, TheFixedEntrySelectsTheDesktopsWallpaper)
{
    Append({b});
    // Written after the window was built, so the wallpaper has to be looked up when the entry is
    // chosen.
    WriteHive("\"Wallpaper\"=\"" + b + "three.bmp\"");
    Choose(0);
    EXPECT_EQ(Folder(), b);
    EXPECT_EQ(Selected(), b + "three.bmp");
    EXPECT_EQ(form.BookMark->currentText().toStdString(), Fixed);
}

TEST_F(Bookmarks, ABookmarkAndTheFixedEntryTakeTheKindsBeyondTheForms)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(200, 0, 0, 128));
    // The unnamed streams close at the end of their statements, so both files are complete on disk
    // before an entry is chosen.
    std::ofstream(b + "photo.png", std::ios::binary) << kindfiles::Png(image);
    std::ofstream(b + "art.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='5'/>";
    Append({b + "photo.png"});
    Choose(1);
    EXPECT_EQ(Selected(), b + "photo.png");
    EXPECT_EQ(form.Label4->text().toStdString(), "photo.png  4 X 3");
    WriteHive("\"Wallpaper\"=\"" + b + "art.svg\"");
    Choose(0);
    EXPECT_EQ(Selected(), b + "art.svg");
    EXPECT_EQ(form.Label4->text().toStdString(), "art.svg  10 X 5");
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Bookmarks, TheFixedEntryDoesNothingWithoutAKeyOrAWallpaper)
{
    Append({b});
    SelectFile(a + "one.bmp");
    // The flag says whether the desktop key is written. The cases are a missing key, an empty
    // value and a key without the value.
    const std::pair<std::string, bool> hives[] = {
        {"\"Wallpaper\"=\"" + b + "three.bmp\"", false},  // the desktop key is missing
        {"\"Wallpaper\"=\"\"", true},
        {"\"TileWallpaper\"=\"0\"", true},
    };
    for (const auto& [lines, withKey] : hives) {
        WriteHive(lines, withKey);
        // Moves the box off the fixed entry, so that choosing 0 next is a new choice in each
        // round; the line after brings the window back to folder a.
        Choose(1);
        form.FileListBox->SelectFilePath(a + "one.bmp");
        Choose(0);
        EXPECT_EQ(Folder(), a) << lines;
        EXPECT_EQ(Selected(), a + "one.bmp") << lines;
    }
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Bookmarks, AFailingJumpEndsInTheErrorBoxWithTheEntryStillChosen)
{
    // The value exists but is a number instead of a string. Unlike a missing or empty one, that is
    // reported.
    WriteHive("\"Wallpaper\"=dword:00000001");
    SelectFile(a + "one.bmp");
    Choose(0);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, "'Wallpaper' のデータ型が不正です.");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(form.BookMark->currentIndex(), 0);
    EXPECT_EQ(Selected(), a + "one.bmp");
}

TEST_F(Bookmarks, SteppingThroughTheClosedBoxJumpsAtEveryStep)
{
    WriteHive("\"Wallpaper\"=\"" + a + "two.bmp\"");
    Append({sub, a + "one.bmp", b});
    // Starts in b with no entry selected, so the first Down lands on index 0 and visibly changes
    // the folder to a. The four steps then visit indexes 0 to 3, and the Up after them returns to
    // 2.
    form.ChangeFolder(b);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.BookMark->setFocus();
    const std::pair<std::string, std::string> steps[] = {
        {a, a + "two.bmp"}, {sub, ""}, {a, a + "one.bmp"}, {b, ""}};
    for (const auto& [folder, selected] : steps) {
        QTest::keyClick(form.BookMark, Qt::Key_Down);
        EXPECT_EQ(Folder(), folder) << form.BookMark->currentIndex();
        EXPECT_EQ(Selected(), selected) << form.BookMark->currentIndex();
    }
    QTest::keyClick(form.BookMark, Qt::Key_Up);
    EXPECT_EQ(form.BookMark->currentIndex(), 2);
    EXPECT_EQ(Selected(), a + "one.bmp");
}

}  // namespace minateru
