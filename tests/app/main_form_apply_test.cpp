// Applying from the window: each style into a temporary destination, the progress
// texts of style 4, and the failures that end in the error box.
#include "app/main_form.h"
#include "graphics/graphic.h"
#include "platform/files.h"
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

namespace {
int32_t Field(const std::string& bytes, std::size_t at)
{
    int32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        destination = dir.File("wall.bmp");
        form.Destination->setText(QString::fromStdString(destination));
    }
    void LoadPicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        form.Image1->Picture().SetGraphic(std::make_unique<TImageGraphic>(image));
    }
    QSize FileSize() const
    {
        const std::string bytes = ReadFileBytes(destination);
        EXPECT_GE(bytes.size(), 54u);
        if (bytes.size() < 54)
            return {};
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        return QSize(Field(bytes, 18), Field(bytes, 22));
    }

    TMessageBoxRecorder boxes;
    TTempDir dir;
    std::string destination;
    TMainForm form;
};
}  // namespace

TEST_F(ApplyTest, EachStyleWritesTheDestination)
{
    // The offscreen screen is 800 × 800: a 64 × 48 picture fits by width.
    const QSize screen = ScreenSize();
    const QSize fitted(screen.width(), 48 * screen.width() / 64);
    const QSize sizes[] = {fitted, {64, 48}, {64, 48}, {64, 48}, fitted};
    LoadPicture(64, 48);
    for (int style = 0; style < 5; ++style) {
        form.ShowType->setCurrentIndex(style);
        QTest::mouseClick(form.DoButton, Qt::LeftButton);
        EXPECT_TRUE(boxes.Records().empty()) << (boxes.Records().empty() ? "" : boxes.Records()[0].Text);
        EXPECT_EQ(FileSize(), sizes[style]) << style;
        std::remove(destination.c_str());
    }
}

TEST_F(ApplyTest, Style4ShowsProgressAndRestoresThePointer)
{
    LoadPicture(64, 48);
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

TEST_F(ApplyTest, DoubleClickInTheFileListAppliesEvenWithTheButtonDisabled)
{
    LoadPicture(64, 48);
    form.ShowType->setCurrentIndex(1);
    form.DoButton->setEnabled(false);
    emit form.FileListBox->DblClick();
    EXPECT_EQ(FileSize(), QSize(64, 48));
}

TEST_F(ApplyTest, FailuresEndInTheErrorBoxAndWriteNothing)
{
    struct {
        int style;
        bool picture;
        std::string destination;
        std::string message;
    } cases[] = {
        {0, false, destination, "ゼロによる除算."},
        {4, false, destination, "ゼロによる除算."},
        {1, true, dir.File("missing/wall.bmp"), "ファイル " + dir.File("missing/wall.bmp") + " を作成できません."},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        form.Image1->Picture().SetGraphic(nullptr);
        if (c.picture)
            LoadPicture(64, 48);
        form.ShowType->setCurrentIndex(c.style);
        form.Destination->setText(QString::fromStdString(c.destination));
        QTest::mouseClick(form.DoButton, Qt::LeftButton);
        ASSERT_EQ(boxes.Records().size(), 1u) << c.style;
        EXPECT_EQ(boxes.Records()[0].Text, c.message);
        EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
        EXPECT_FALSE(FileExists(c.destination));
        EXPECT_FALSE(Application::BusyCursor());
    }
    EXPECT_TRUE(form.isVisible());
}
