// SPDX-License-Identifier: GPL-2.0-or-later
// The window's geometry at 96 dpi: widened, at the minimum, and after both
// splitters; the tab order and the access keys.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/static_text.h"
#include "widgets/status_bar.h"
#include "widgets/message_box.h"
#include "widgets/splitter.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace minateru {

namespace {
// Drives a visible main window by resizing it, dragging its splitters and sending it keys and help
// events, then reads back geometry, focus, clicks, tips and fonts. Each test gets its own
// MainFormTest and so a new window, which starts 448 pixels wide and 457 high; the expected
// rectangles follow from that size. Within a test the steps build on each other: a second drag
// starts where the first one left the splitter. Tests about focus first wait until the window is
// active, since Qt reports a focus widget only for an active window.
struct TPlace {
    const char* name;
    QRect bounds;
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // As with a picture selected: with nothing selected the preview disables them.
        form.DoButton->setEnabled(true);
        form.AddFileButton->setEnabled(true);
    }
    // Bounds relative to the control's parent.
    QRect Bounds(const char* name) const
    {
        auto* w = form.findChild<QWidget*>(name);
        // Not an ASSERT, which cannot be used in a function that returns a value. A missing
        // control is reported by name and gives an empty rectangle.
        EXPECT_NE(w, nullptr) << name;
        return w ? w->geometry() : QRect();
    }
    void ExpectPlaces(std::initializer_list<TPlace> places) const
    {
        for (const TPlace& p : places)
            EXPECT_EQ(Bounds(p.name), p.bounds) << p.name;
    }
    // Takes the splitter at a point inside its 8 pixels and moves by the given offset, so {50, 0}
    // makes Panel3 grow from 161 to 211 pixels.
    void Drag(QWidget* splitter, QPoint by)
    {
        const QPoint at(2, 2);
        QTest::mousePress(splitter, Qt::LeftButton, {}, at);
        QTest::mouseMove(splitter, at + by);
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, at + by);
    }

    // Declared before the form, so it is in place when the window is built and is destroyed after
    // it.
    TMessageBoxRecorder boxes;
    TMainForm form;
};

}  // namespace

TEST_F(MainFormTest, WideningStretchesTheRowsAndMovesTheButtons)
{
    // 100 pixels wider and 50 higher than at the start. Panel2 keeps its height of 201 at the
    // bottom, so the upper part gets 507 - 201 = 306. Panel3 keeps its 161, and Panel4 takes the
    // rest: 548 - 161 - 8 = 379.
    form.resize(548, 507);
    ExpectPlaces({{"Panel2", {0, 306, 548, 201}}, {"Panel3", {0, 0, 161, 306}}, {"Panel4", {169, 0, 379, 306}},
                  {"BookMark", {112, 17, 427, 20}}, {"Destination", {112, 85, 427, 20}},
                  {"ShowType", {112, 113, 427, 20}}, {"AddFolderButton", {259, 51, 107, 21}},
                  {"AddFileButton", {371, 51, 107, 21}}, {"RemoveButton", {483, 51, 59, 21}},
                  {"DoButton", {234, 152, 97, 21}}, {"CloseButton", {442, 152, 97, 21}},
                  {"StaticText1", {8, 21, 90, 16}}, {"StatusBar1", {0, 182, 548, 19}},
                  {"FilterComboBox", {4, 4, 153, 20}}, {"FileListBox", {4, 28, 153, 274}},
                  {"Panel5", {0, 0, 379, 133}}, {"Panel1", {0, 157, 379, 149}},
                  {"DriveComboBox", {5, 4, 369, 18}}, {"DirectoryListBox", {5, 28, 369, 101}}});
}

TEST_F(MainFormTest, CannotBeMadeSmallerThanTheMinimum)
{
    // 332 × 458 outer, less the design's frame of 8 × 27.
    EXPECT_EQ(form.minimumSize(), QSize(324, 431));
    // Qt holds resize() to the minimum size, so the request for 100 × 100 ends at 324 × 431.
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(324, 431));
    ExpectPlaces({{"Panel2", {0, 230, 324, 201}}, {"RemoveButton", {259, 51, 59, 21}},
                  {"CloseButton", {218, 152, 97, 21}}, {"DoButton", {10, 152, 97, 21}},
                  {"BookMark", {112, 17, 203, 20}}, {"Panel4", {169, 0, 155, 230}}, {"Panel1", {0, 157, 155, 73}},
                  {"FileListBox", {4, 28, 153, 198}}});
    // QRect::right() is x + width - 1: for RemoveButton 259 + 59 - 1 = 317, within the 324 of
    // Panel2.
    for (const char* button : {"RemoveButton", "CloseButton"})
        EXPECT_LE(Bounds(button).right(), Bounds("Panel2").width()) << button;
}

TEST_F(MainFormTest, Splitter1ResizesPanel3AndClosesItAtThirtyPixels)
{
    // Panel4 gives up what Panel3 gains: 448 - 211 - 8 = 229. The window itself does not change.
    Drag(form.Splitter1, {50, 0});
    ExpectPlaces({{"Panel3", {0, 0, 211, 256}}, {"Splitter1", {211, 0, 8, 256}}, {"Panel4", {219, 0, 229, 256}},
                  {"FileListBox", {4, 28, 203, 224}}, {"Panel2", {0, 256, 448, 201}}});
    // 211 - 181 = 30, so exactly 30 already closes the panel. The splitter stays at the left edge
    // with its full 8 pixels and can be dragged back, as the next step does.
    Drag(form.Splitter1, {-181, 0});  // to 30 pixels: closed
    ExpectPlaces({{"Panel3", {0, 0, 0, 256}}, {"Splitter1", {0, 0, 8, 256}}, {"Panel4", {8, 0, 440, 256}}});
    // The drag is cut off at 448 - 8 - 30 = 410. Unlike Panel3, Panel4 is not closed at 30.
    Drag(form.Splitter1, {1000, 0});  // the rest keeps 30 pixels
    ExpectPlaces({{"Panel3", {0, 0, 410, 256}}, {"Panel4", {418, 0, 30, 256}}});
}

TEST_F(MainFormTest, Splitter2ResizesPanel5AndClosesItAtThirtyPixels)
{
    // Label4 moves along below the splitter, so Panel1 starts at 173 + 8 + 16 = 197 and keeps 256
    // - 197 = 59.
    Drag(form.Splitter2, {0, 40});
    ExpectPlaces({{"Panel5", {0, 0, 279, 173}}, {"Splitter2", {0, 173, 279, 8}}, {"Label4", {0, 181, 279, 16}},
                  {"Panel1", {0, 197, 279, 59}}, {"DirectoryListBox", {5, 28, 269, 141}}});
    // 173 - 143 = 30 closes Panel5. The splitter and Label4 remain above Panel1, which therefore
    // starts at 8 + 16 = 24.
    Drag(form.Splitter2, {0, -143});
    ExpectPlaces({{"Panel5", {0, 0, 279, 0}}, {"Splitter2", {0, 0, 279, 8}}, {"Panel1", {0, 24, 279, 232}}});
    // The limit also allows for Label4: 256 - 30 - 8 - 16 = 202.
    Drag(form.Splitter2, {0, 1000});
    ExpectPlaces({{"Panel5", {0, 0, 279, 202}}, {"Panel1", {0, 226, 279, 30}}});
}

TEST_F(MainFormTest, TabVisitsTheControlsInTheFormsOrder)
{
    const std::vector<std::string> order = {"DoButton",      "Destination",     "ShowType",       "BookMark",
                                            "AddFileButton", "AddFolderButton", "RemoveButton",   "HelpButton",
                                            "CloseButton",   "FileListBox",     "FilterComboBox", "DriveComboBox",
                                            "DirectoryListBox"};
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Works because SetUp enabled the button; a disabled one would not take the focus and would
    // drop out of the Tab order.
    form.DoButton->setFocus();
    std::vector<std::string> visited;
    // The name is noted before Tab is pressed, so the last Tab leaves DirectoryListBox and has to
    // come back to DoButton.
    for (std::size_t i = 0; i < order.size(); ++i) {
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, order);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DoButton") << "the chain closes";

    // Disabled controls are skipped.
    form.AddFileButton->setEnabled(false);
    // AddFileButton comes right after BookMark in the order above, so Tab has to pass over it to
    // AddFolderButton.
    form.BookMark->setFocus();
    QTest::keyClick(form.BookMark, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.AddFolderButton);
}

TEST_F(MainFormTest, AccessKeysPressButtonsAndFocusTheNamedControls)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct {
        Qt::Key key;
        const char* focused;
    } focusKeys[] = {{Qt::Key_B, "BookMark"}, {Qt::Key_N, "Destination"}, {Qt::Key_S, "ShowType"}};
    for (const auto& k : focusKeys) {
        // Sent to the form, not to the control, so the key has to find its target through the
        // access key in the caption.
        QTest::keyClick(&form, k.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), k.focused);
    }
    struct {
        Qt::Key key;
        QPushButton* button;
    } pressKeys[] = {{Qt::Key_A, form.AddFolderButton}, {Qt::Key_F, form.AddFileButton},
                     {Qt::Key_D, form.RemoveButton},    {Qt::Key_H, form.HelpButton},
                     {Qt::Key_R, form.DoButton}};
    for (const auto& k : pressKeys) {
        QSignalSpy clicks(k.button, &QPushButton::clicked);
        QTest::keyClick(&form, k.key, Qt::AltModifier);
        // A button pressed by its access key shows itself pressed before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, 2000))
            << k.button->objectName().toStdString();
    }
}

TEST_F(MainFormTest, EnterAndEscapePressNoButtonOutsideTheButtons)
{
    // Held by pointer because a QSignalSpy is a QObject and cannot be copied into the vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        spies.push_back(std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // In a dialog, Return could press a default button and Escape could close the window. Here
    // neither may happen, which the click counts and the visible window show.
    form.Destination->setFocus();
    QTest::keyClick(form.Destination, Qt::Key_Return);
    QTest::keyClick(form.Destination, Qt::Key_Escape);
    QTest::keyClick(form.ShowType, Qt::Key_Return);
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormTest, EnterPressesTheButtonThatHasTheFocus)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; both have to work.
    // The spies are new on each pass, so each key must give exactly one click.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        form.AddFolderButton->setFocus();
        QSignalSpy clicks(form.AddFolderButton, &QPushButton::clicked);
        QSignalSpy others(form.DoButton, &QPushButton::clicked);
        QTest::keyClick(form.AddFolderButton, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, 2000)) << key;
        EXPECT_EQ(others.count(), 0);
    }
}

TEST_F(MainFormTest, HintsComeFromTheControlOrItsEnclosingOneAndOnlyWhereListed)
{
    // The hints are expected in Japanese, so the program language must be Japanese here. Image1
    // shows the text of Panel1, its enclosing control.
    struct {
        QWidget* control;
        const char* hint;
    } cases[] = {
        // Those without a hint first: a hidden tip takes a while to go.
        {form.BookMark, ""},
        {form.HelpButton, ""},
        {form.CloseButton, ""},
        {form.StaticText1, ""},
        {form.Image1, "現在選択されているファイルのサムネイル画像を表示します"},
        {form.DoButton, "ミナテルを実行します"},
    };
    for (const auto& c : cases) {
        // Sends the event Qt would send after the mouse has rested on the control, so the test
        // need not wait for it.
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), c.control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(c.control, &event);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : "", c.hint)
            << c.control->objectName().toStdString();
    }
    // The tip belongs to the application, not to this window, and could otherwise remain for a
    // later test.
    QToolTip::hideText();
}

TEST_F(MainFormTest, EveryControlButTheStatusBarUsesTheFormsFont)
{
    EXPECT_EQ(form.font().pixelSize(), 12);
    // value(0) gives an empty string for an empty list, so a missing family fails the check
    // instead of reading out of range.
    EXPECT_EQ(form.font().families().value(0), "ＭＳ Ｐゴシック");
    EXPECT_TRUE(form.font().families().contains("IPAPGothic"));
    EXPECT_EQ(form.DoButton->font(), form.font());
    EXPECT_EQ(form.FileListBox->font(), form.font());
    EXPECT_NE(form.StatusBar1->font(), form.font());
}

// The bookmark list opens with at most 20 entries and scrolls to the others,
// however many the settings file held.
TEST_F(MainFormTest, BookmarkListOpensWithAtMostTwentyEntries)
{
    for (const int count : {31, 400}) {
        // Empties the box, including the fixed first entry, so that it holds exactly count entries
        // on each pass.
        form.BookMark->clear();
        for (int i = 0; i < count; ++i)
            form.Bookmarks().Append("/pictures/" + std::to_string(i) + ".bmp");
        form.BookMark->showPopup();
        QAbstractItemView* list = form.BookMark->view();
        ASSERT_TRUE(list->isVisible());
        const int row = list->sizeHintForRow(0);
        // With a row height of 0 the limits below would mean nothing.
        ASSERT_GT(row, 0);
        // The list must have room for 20 full rows, while the whole popup with its frame may not
        // exceed 21. With rows of 16 pixels that would be at least 320 for the list and at most
        // 336 for the popup.
        EXPECT_GE(list->height(), 20 * row) << count;
        EXPECT_LE(list->window()->height(), 21 * row) << count;
        // A range above 0 means there is something left to scroll to, so the entries after the
        // twentieth can be reached.
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << count;
        form.BookMark->hidePopup();
    }
}

}  // namespace minateru
