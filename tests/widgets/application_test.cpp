// SPDX-License-Identifier: GPL-2.0-or-later
// The error box: its text rule, its icon and caption, and the guard that keeps an
// exception out of the event loop.
#include "platform/core/errors.h"
#include "widgets/application.h"
#include "widgets/message_box.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <new>

namespace minateru {

// Follows an error from its message to the box the user sees: first the text rule alone, then
// Guarded turning exceptions into boxes, then an exception thrown inside a real event handler.
// TMessageBoxRecorder collects the boxes, so the tests can read text, caption and icon. The last
// test covers the busy cursor, which is state of the whole application and is therefore put back
// before the test ends.
TEST(ErrorBoxText, AppendsAFullStopAfterCharactersThatSortAfterIt)
{
    // The last character decides: ")" (0x29) and "-" (0x2D) sort before "." (0x2E) and get
    // nothing, while "/" (0x2F), digits, letters and Japanese text sort after it. An empty message
    // stays empty.
    struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"ゼロによる除算", "ゼロによる除算."},
        {"JPEG エラー #42", "JPEG エラー #42."},
        {"Disk full", "Disk full."},
        {"already ends.", "already ends."},
        {"ファイル a を作成できません.", "ファイル a を作成できません."},
        {"closing (x)", "closing (x)"},
        {"dash -", "dash -"},
        {"slash /", "slash /."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ErrorBox, GuardedHandlerShowsTheMessageWithStopIconAndTitle)
{
    TMessageBoxRecorder boxes;
    EXPECT_FALSE(Application::Guarded([] { throw EDivByZero(std::string(Msg::DivByZero)); }));
    EXPECT_FALSE(Application::Guarded([] { throw std::runtime_error("plain"); }));
    // Memory that cannot be had, wherever the allocation failed, in the program's words.
    EXPECT_FALSE(Application::Guarded([] { throw std::bad_alloc(); }));
    // A handler that returns normally yields true and adds no box, hence three records from four
    // calls.
    EXPECT_TRUE(Application::Guarded([] {}));
    ASSERT_EQ(boxes.Records().size(), 3u);
    EXPECT_EQ(boxes.Records()[0].Text, "ゼロによる除算.");
    EXPECT_EQ(boxes.Records()[0].Caption, "ミナテル");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(boxes.Records()[1].Text, "plain.");
    EXPECT_EQ(boxes.Records()[2].Text, "メモリが不足しています.");
}

namespace {
// Throws on the press, so each click raises one exception from within Qt's event delivery.
class TThrowingButton : public QPushButton {
protected:
    void mousePressEvent(QMouseEvent*) override { throw EWriteError(std::string(Msg::WriteError)); }
};
}  // namespace

TEST(ErrorBox, AnExceptionFromAnEventHandlerNeverLeavesTheLoop)
{
    TMessageBoxRecorder boxes;
    TThrowingButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that events are still handled after the first exception.
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[0].Text, "ストリームへの書き込みエラー.");
}

TEST(BusyCursor, SetsAndRestoresTheOverrideCursorOnce)
{
    Application::SetBusyCursor(true);
    // Qt keeps override cursors on a stack; a second push here would survive the single restore
    // below.
    Application::SetBusyCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Application::SetBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Application::BusyCursor());
}

}  // namespace minateru
