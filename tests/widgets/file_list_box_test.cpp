// SPDX-License-Identifier: GPL-2.0-or-later
// The file list: reading per mask, lazy first reading, change events, user selection.
#include "widgets/file_list_box.h"
#include "platform/files/dir_scan.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>

namespace minateru {

namespace {

class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        for (const char* name : {"PHOTO.JPG", "photo.jpeg", "xjpg", "pic.bmp", "notes.txt", ".hidden.jpg"})
            dir.Write(name, "x");
        dir.MakeDir("a.bmp");
        dir.MakeDir("other");
        dir.Write("other/o.bmp", "x");
    }
    void TearDown() override { ASSERT_EQ(chdir(before.c_str()), 0); }

    // The list of the whole folder, shown on the screen with its entries in.
    void Show(TFileListBox& list, int height)
    {
        list.SetDirectory(dir.Path());
        list.SetMask("*.*");
        list.resize(200, height);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        ASSERT_TRUE(WaitForRows(list, static_cast<int>(ScanFolder(dir.Path(), "*.*").size())));
        QCoreApplication::processEvents();  // the view lays the entries out
    }

    // The first reading of a shown list comes in through the event loop.
    static bool WaitForRows(TFileListBox& list, int rows)
    {
        for (int i = 0; i < 1000 && list.model()->rowCount() != rows; ++i)
            QTest::qWait(2);
        return list.model()->rowCount() == rows;
    }

    TTempDir dir;
    std::string before;
};

TEST_F(FileListBoxTest, FirstQueryReadsOnceWithNothingSelected)
{
    TFileListBox list;
    QSignalSpy changes(&list, &TFileListBox::Change);
    list.SetDirectory(dir.Path());
    list.SetMask("*.bmp");
    EXPECT_EQ(changes.count(), 0);  // nothing is read before the list is shown or queried
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"[a.bmp]", "pic.bmp"}));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.SelectedFilePath(), "");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(CurrentDirectory(), dir.Path());
}

TEST_F(FileListBoxTest, ShowingReadsTheList)
{
    TFileListBox list;
    list.SetDirectory(dir.Path());
    QSignalSpy changes(&list, &TFileListBox::Change);
    list.show();
    EXPECT_EQ(changes.count(), 1);
    list.SetMask("*.jpeg;*jpg");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"photo.jpeg", "PHOTO.JPG", "xjpg"}));
}

// The first showing raises the change event at once, nothing selected, and the
// entries follow from a reading off the window's thread; whatever asks for them
// before they are in gets them all the same.
TEST_F(FileListBoxTest, FirstShowingReadsInTheBackground)
{
    const std::vector<std::string> all = {"[a.bmp]",   "[other]", "notes.txt", "photo.jpeg",
                                          "PHOTO.JPG", "pic.bmp", "xjpg"};
    {
        TFileListBox list;
        list.SetDirectory(dir.Path());
        QSignalSpy changes(&list, &TFileListBox::Change);
        list.show();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(list.ItemIndex(), -1);
        EXPECT_EQ(list.SelectedFilePath(), "");
        EXPECT_TRUE(WaitForRows(list, static_cast<int>(all.size())));
        EXPECT_EQ(list.Items(), all);
        EXPECT_EQ(changes.count(), 1);  // the entries coming in are no new reading
        EXPECT_EQ(CurrentDirectory(), dir.Path());
    }
    {
        TFileListBox list;
        list.SetDirectory(dir.Path());
        QSignalSpy changes(&list, &TFileListBox::Change);
        list.show();
        EXPECT_EQ(list.Items(), all);  // waits for the reading
        list.SetItemIndex(2);
        QTest::qWait(20);
        EXPECT_EQ(list.ItemIndex(), 2);  // the reading's own arrival changes nothing
        EXPECT_EQ(list.Items(), all);
        EXPECT_EQ(changes.count(), 1);
    }
    {
        // A new mask while the reading is under way: its list wins.
        TFileListBox list;
        list.SetDirectory(dir.Path());
        QSignalSpy changes(&list, &TFileListBox::Change);
        list.show();
        list.SetMask("*.bmp");
        EXPECT_EQ(changes.count(), 2);
        QTest::qWait(20);
        EXPECT_EQ(list.Items(), (std::vector<std::string>{"[a.bmp]", "pic.bmp"}));
        EXPECT_EQ(list.model()->rowCount(), 2);
    }
    {
        // A list that goes before its reading has come in.
        auto* list = new TFileListBox;
        list->SetDirectory(dir.Path());
        list->show();
        delete list;
        QTest::qWait(20);
    }
}

// A file made while the first reading runs still comes into the list.
TEST_F(FileListBoxTest, FileMadeDuringTheFirstReadingIsListed)
{
    TFileListBox list;
    list.SetDirectory(dir.Path());
    list.SetMask("*.bmp");
    list.show();
    dir.Write("late.bmp", "x");
    EXPECT_TRUE(WaitForRows(list, 3));
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"[a.bmp]", "late.bmp", "pic.bmp"}));
}

TEST_F(FileListBoxTest, ChangeFiresOnNewFolderOrMaskOnly)
{
    TFileListBox list;
    list.SetDirectory(dir.Path());
    list.SetMask("*.bmp");
    list.Items();
    list.SetItemIndex(1);
    QSignalSpy changes(&list, &TFileListBox::Change);
    list.SetMask("*.bmp");
    list.SetDirectory(dir.Path());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(list.ItemIndex(), 1);  // the selection stays
    list.SetItemIndex(0);
    EXPECT_EQ(changes.count(), 0);  // a selection by the program raises nothing
    list.SetDirectory(dir.File("other"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"o.bmp"}));
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(CurrentDirectory(), dir.File("other"));
    list.SetMask("*.txt");
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(FileListBoxTest, UserSelectionFiresChangeOnlyForAnotherEntry)
{
    TFileListBox list;
    ASSERT_NO_FATAL_FAILURE(Show(list, 300));
    QSignalSpy changes(&list, &TFileListBox::Change);
    QSignalSpy doubles(&list, &TFileListBox::DblClick);
    const QPoint second = list.visualRect(list.model()->index(2, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.SelectedFilePath(), dir.File(list.Items()[2]));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(changes.count(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(list.ItemIndex(), 3);
}

// Focus by Tab marks the first entry without selecting it; the first arrow key must
// select the marked entry, with one change, and not skip past it.
TEST_F(FileListBoxTest, FirstArrowKeySelectsTheMarkedEntry)
{
    struct TCase {
        Qt::Key key;
        bool reread;  // a new reading leaves no entry marked while the list keeps the focus
    };
    for (const TCase& c : {TCase{Qt::Key_Down, false}, TCase{Qt::Key_Up, false}, TCase{Qt::Key_Down, true}}) {
        TFileListBox list;
        ASSERT_NO_FATAL_FAILURE(Show(list, 300));
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        list.setFocus(Qt::TabFocusReason);
        if (c.reread) {
            QTest::keyClick(&list, Qt::Key_Down);
            list.SetMask("*.bmp");
        }
        ASSERT_EQ(list.ItemIndex(), -1);
        QSignalSpy changes(&list, &TFileListBox::Change);
        QTest::keyClick(&list, c.key);
        EXPECT_EQ(list.ItemIndex(), 0) << c.key << c.reread;
        EXPECT_EQ(changes.count(), 1);
        QTest::keyClick(&list, Qt::Key_Down);
        EXPECT_EQ(list.ItemIndex(), 1);
        EXPECT_EQ(changes.count(), 2);
    }
}

TEST_F(FileListBoxTest, ReportedSelectionIsTheOneShown)
{
    TFileListBox list;
    ASSERT_NO_FATAL_FAILURE(Show(list, 400));
    auto shown = [&] {
        const QModelIndexList rows = list.selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    };
    const QPoint first = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(list.ItemIndex(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, first);
    EXPECT_EQ(list.ItemIndex(), shown());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 390));  // below the last entry
    EXPECT_EQ(list.ItemIndex(), shown());
    EXPECT_EQ(list.SelectedFilePath().empty(), shown() < 0);
}

// The user moves the selection but cannot clear it: Ctrl with a click or Space on
// the selected entry, and a click below the last entry, leave it where it is.
TEST_F(FileListBoxTest, UserCannotClearTheSelection)
{
    TFileListBox list;
    ASSERT_NO_FATAL_FAILURE(Show(list, 400));
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    const QPoint first = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first);
    ASSERT_EQ(list.ItemIndex(), 0);
    QSignalSpy changes(&list, &TFileListBox::Change);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, first);
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 390));  // below the last entry
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(changes.count(), 0);
    // A click on another entry still moves it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 0)).center());
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(FileListBoxTest, FolderEntryPathNamesNoFile)
{
    TFileListBox list;
    list.SetDirectory(dir.Path());
    list.SetMask("*.bmp");
    list.SetItemIndex(0);
    EXPECT_EQ(list.SelectedFilePath(), dir.Path() + "/[a.bmp]");
    list.SetDirectory("/");
    list.SetMask("*");
    list.SetItemIndex(0);
    ASSERT_FALSE(list.Items().empty());
    EXPECT_EQ(list.SelectedFilePath(), "/" + list.Items()[0]);  // no second "/" after the root
}

TEST_F(FileListBoxTest, LargeFolderIsShownWhole)
{
    for (int i = 0; i < 300; ++i)
        dir.Write("many" + std::to_string(i) + ".bmp", "");
    TFileListBox list;
    list.SetDirectory(dir.Path());
    list.SetMask("*.bmp");
    EXPECT_EQ(list.Items().size(), 302u);
    EXPECT_EQ(list.model()->rowCount(), 302);
}

// The right button only asks for the context menu: it neither selects nor moves
// the focus frame, nor does its double-click apply.
TEST_F(FileListBoxTest, RightButtonMovesNothing)
{
    for (const int selected : {-1, 0}) {
        TFileListBox list;
        ASSERT_NO_FATAL_FAILURE(Show(list, 300));
        if (selected >= 0)
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
        ASSERT_EQ(list.ItemIndex(), selected);
        const int current = list.currentIndex().row();
        QSignalSpy changes(&list, &TFileListBox::Change);
        QSignalSpy doubles(&list, &TFileListBox::DblClick);
        const QPoint third = list.visualRect(list.model()->index(2, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, third);
        QTest::mouseDClick(list.viewport(), Qt::RightButton, {}, third);
        QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, third);
        EXPECT_EQ(list.ItemIndex(), selected);
        EXPECT_EQ(list.currentIndex().row(), current);
        EXPECT_EQ(list.selectionModel()->selectedRows().size(), selected < 0 ? 0 : 1);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(doubles.count(), 0);
    }
}

// Every new reading, by folder or by mask, shows the list from its first entry.
TEST_F(FileListBoxTest, RefilledListStartsAtItsTop)
{
    for (int i = 0; i < 100; ++i) {
        dir.Write("many" + std::to_string(i) + ".bmp", "");
        dir.Write("other/more" + std::to_string(i) + ".bmp", "");
    }
    TFileListBox list;
    ASSERT_NO_FATAL_FAILURE(Show(list, 120));
    const std::function<void()> rereads[] = {
        [&] { list.SetMask("*.bmp"); },
        [&] { list.SetDirectory(dir.File("other")); },
        [&] { list.Update(); },
    };
    for (const auto& reread : rereads) {
        QScrollBar* bar = list.verticalScrollBar();
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0);
        reread();
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(list.indexAt(QPoint(5, 5)).row(), 0);
    }
}

// Rows as tall as the 16-pixel glyph and the font need: about 16 to 18 pixels with
// the window's 12-pixel font, more for a larger font.
TEST_F(FileListBoxTest, RowsAreAsTallAsGlyphAndFontNeed)
{
    for (const int pixels : {12, 24}) {
        TFileListBox list;
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        font.setPixelSize(pixels);
        list.setFont(font);
        ASSERT_NO_FATAL_FAILURE(Show(list, 300));
        const int row = list.visualRect(list.model()->index(0, 0)).height();
        const int needed = std::max(16, QFontMetrics(font).height());
        EXPECT_GE(row, needed) << pixels;
        EXPECT_LE(row, needed + 4) << pixels;
        if (pixels == 12) {
            EXPECT_GE(row, 16);
            EXPECT_LE(row, 18);
        }
    }
}

}  // namespace


}  // namespace minateru
