// SPDX-License-Identifier: GPL-2.0-or-later
// Applying from the window: each style into a temporary destination with the
// desktop values it records, the progress texts of style 4, and the failures that
// end in the error box.
#include "app/main_form.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display/display.h"
#include "graphics/picture/graphic.h"
#include "platform/files/files.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"
#include "widgets/status_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>

namespace minateru {

namespace {
// Reads size bytes at offset at as a little-endian number, starting from the highest byte. The
// bytes 40 01 00 00 (hex) give 1, then 1 * 256 + 64 = 320. A range past the end throws through
// at(), and a size above 4 would overflow the result.
uint32_t Field(const std::string& bytes, std::size_t at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// All zeros stands for "no readable bitmap", so a comparison with an expected header fails on it.
struct TBmpHeader {
    int width = 0, height = 0, bits = 0;
    bool operator==(const TBmpHeader&) const = default;
};

// Lets a failed EXPECT_EQ print the header as text; it has to stay in the type's namespace to be
// found.
std::ostream& operator<<(std::ostream& out, const TBmpHeader& h)
{
    return out << h.width << " x " << h.height << " at " << h.bits;
}

// The form is the last member, so it is built before SetUp sets the screen size and removes the
// hive, and destroyed before the folder and the box recorder.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenSizeOverride(320, 240);
        RemoveHive();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The picture is put in the preview by hand, so the button is enabled by hand.
        form.DoButton->setEnabled(true);
        destination = dir.File("wall.bmp");
        form.Destination->setText(QString::fromStdString(destination));
    }
    // The override is not held by the fixture, so it is reset here or later tests would run with
    // 320 × 240.
    void TearDown() override { SetScreenSizeOverride(0, 0); }
    void LoadPicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        form.Image1->Picture().SetGraphic(std::make_unique<TImageGraphic>(image));
    }
    // Gives the zero header for under 54 bytes (the 14-byte file header plus the 40-byte info
    // header) or a missing "BM". Otherwise it also checks that the size stored at offset 2 equals
    // the file's real length.
    TBmpHeader Header() const
    {
        const std::string bytes = ReadFileBytes(destination);
        if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
            return {};
        EXPECT_EQ(Field(bytes, 2, 4), bytes.size());
        return {static_cast<int>(Field(bytes, 18, 4)), static_cast<int>(Field(bytes, 22, 4)),
                static_cast<int>(Field(bytes, 28, 2))};
    }

    TMessageBoxRecorder boxes;
    TTempDir dir;
    std::string destination;
    TMainForm form;
};
}  // namespace

TEST_F(ApplyTest, EachStyleWritesTheFileThenRecordsTheStyle)
{
    const int depth = DisplayColorDepth();
    // The row number is the style index. Style 0 expects 24 bits whatever the display has; the
    // others expect the display's depth.
    struct {
        TBmpHeader file;
        TDisplayStyle readBack;
    } expected[] = {
        {{320, 200, 24}, dsCenter},    // fitted by width on 320 × 240
        {{64, 40, depth}, dsCenter},   //
        {{64, 40, depth}, dsTile},     //
        {{64, 40, depth}, dsStretch},  //
        {{320, 200, depth}, dsCenter},
    };
    // 320 / 64 = 5 and 240 / 40 = 6; the smaller factor fits, which gives 320 × 200.
    LoadPicture(64, 40);
    for (int style = 0; style < 5; ++style) {
        form.ShowType->setCurrentIndex(style);
        QTest::mouseClick(form.DoButton, Qt::LeftButton);
        EXPECT_TRUE(boxes.Records().empty()) << (boxes.Records().empty() ? "" : boxes.Records()[0].Text);
        EXPECT_EQ(Header(), expected[style].file) << style;
        EXPECT_EQ(ReadDesktopStyle(), expected[style].readBack) << style;
        std::string wallpaper;
        EXPECT_TRUE(ReadDesktopWallpaper(wallpaper));
        EXPECT_EQ(wallpaper, destination);
        // Styles 1 to 3 expect the same header, so a file left from the previous pass would hide a
        // style that wrote nothing.
        std::remove(destination.c_str());
    }
}

TEST_F(ApplyTest, Style4ShowsProgressAndRestoresThePointer)
{
    LoadPicture(64, 40);
    EXPECT_EQ(form.StatusBar1->SimpleText(), "");
    form.ShowType->setCurrentIndex(1);
    form.DoButtonClick();
    EXPECT_EQ(form.StatusBar1->SimpleText(), "") << "only style 4 reports progress";
    form.ShowType->setCurrentIndex(4);
    form.DoButtonClick();
    EXPECT_EQ(form.StatusBar1->SimpleText(), "完了");
    EXPECT_FALSE(Application::BusyCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The last text stays on screen while the file is written and the desktop told,
// however soon after the one before it comes.
TEST_F(ApplyTest, Style4PaintsItsLastTextBeforeTheApplyReturns)
{
    struct TPaintedText : QObject {
        const TStatusBar* bar;
        std::string painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Notes the text the bar holds at each paint, so the last paint wins; returning false
            // lets the bar still draw itself.
            if (event->type() == QEvent::Paint)
                painted = bar->SimpleText();
            return false;
        }
    } recorder;
    recorder.bar = form.StatusBar1;
    form.StatusBar1->installEventFilter(&recorder);
    LoadPicture(64, 40);
    form.ShowType->setCurrentIndex(4);
    for (int run = 0; run < 3; ++run) {
        // Without this the text of the previous run would satisfy the check.
        recorder.painted.clear();
        form.DoButtonClick();  // no event loop runs until the next check
        EXPECT_EQ(recorder.painted, "完了") << run;
    }
    form.StatusBar1->removeEventFilter(&recorder);
}

TEST_F(ApplyTest, DoubleClickInTheFileListAppliesEvenWithTheButtonDisabled)
{
    LoadPicture(64, 40);
    form.ShowType->setCurrentIndex(1);
    form.DoButton->setEnabled(false);
    emit form.FileListBox->DblClick();
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(Header(), (TBmpHeader{64, 40, DisplayColorDepth()}));
}

TEST_F(ApplyTest, FailuresEndInTheErrorBoxAndChangeNothing)
{
    // An empty size means no picture: styles 0 and 4, which scale, then fail with a division by
    // zero. Style 1 does not scale, so a missing folder makes it fail.
    struct {
        int style;
        QSize picture;
        std::string destination;
        std::string message;
    } cases[] = {
        {0, {}, destination, "ゼロによる除算."},
        {4, {}, destination, "ゼロによる除算."},
        {1, {64, 40}, dir.File("missing/wall.bmp"), "ファイル " + dir.File("missing/wall.bmp") + " を作成できません."},
    };
    // Starts from tile because styles 0, 1 and 4 record center: a style written despite the
    // failure would show.
    WriteHive("\"TileWallpaper\"=\"1\"\r\n\"Wallpaper\"=\"/old/wall.bmp\"");
    for (const auto& c : cases) {
        boxes.Clear();
        // Drops the picture of the previous case, so that an empty size really leaves the preview
        // empty.
        form.Image1->Picture().SetGraphic(nullptr);
        if (!c.picture.isEmpty())
            LoadPicture(c.picture.width(), c.picture.height());
        form.ShowType->setCurrentIndex(c.style);
        form.Destination->setText(QString::fromStdString(c.destination));
        QTest::mouseClick(form.DoButton, Qt::LeftButton);
        // Stops the test here if no box came, as the next lines index the first record.
        ASSERT_EQ(boxes.Records().size(), 1u) << c.style;
        EXPECT_EQ(boxes.Records()[0].Text, c.message);
        EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
        EXPECT_FALSE(FileExists(c.destination));
        EXPECT_FALSE(Application::BusyCursor());
        std::string wallpaper;
        EXPECT_TRUE(ReadDesktopWallpaper(wallpaper));
        EXPECT_EQ(wallpaper, "/old/wall.bmp") << "the desktop stays as it was";
        EXPECT_EQ(ReadDesktopStyle(), dsTile);
    }
    EXPECT_TRUE(form.isVisible());
}

}  // namespace minateru
