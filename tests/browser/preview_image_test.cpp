// SPDX-License-Identifier: GPL-2.0-or-later
// The preview image control: smooth scaling to its bounds, repaints of a new
// picture, and a damaged JPEG's decode error reaching the error box once.
#include "widgets/image.h"

#include "support/test_pictures.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <jerror.h>

namespace minateru {

using namespace testpictures;

namespace {

class PreviewImageTest : public ::testing::Test {
protected:
    // Paints the control as the window would, then lets deferred reports run.
    QImage Paint()
    {
        const QImage shot = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::qWait(1);
        return shot;
    }

    std::string Save(const std::string& name, const QImage& picture)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
        return path;
    }

    // A progressive JPEG whose header is sound but whose second Huffman table, in
    // the middle of the scans, has an impossible class: fatal at decode time.
    std::string FatalJPEG(const std::string& name)
    {
        const std::string path = MakeJPEG(dir, name, Gradient(320, 240), {"-progressive"});
        std::string data = ReadFileBytes(path);
        const std::size_t sos = data.find("\xFF\xDA");
        const std::size_t dht = data.find("\xFF\xC4", sos);
        EXPECT_NE(dht, std::string::npos);
        data[dht + 4] = 0x7F;
        return dir.Write(name, data);
    }

    TTempDir dir;
    TMessageBoxRecorder boxes;
    TImage image;
};

TEST_F(PreviewImageTest, StretchScalesSmoothlyToTheBounds)
{
    // One-pixel stripes averaged four to one come out grey; a nearest-pixel
    // stretch would show pure black or white.
    QImage stripes(200, 200, QImage::Format_RGB32);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    image.Picture().LoadFromFile(Save("stripes.bmp", stripes));
    image.SetStretch(true);
    image.resize(50, 40);
    const QImage shot = Paint();
    ASSERT_EQ(shot.size(), QSize(50, 40));
    for (const QPoint at : {QPoint(0, 0), QPoint(25, 20), QPoint(49, 39)})
        EXPECT_NEAR(qGray(shot.pixel(at)), 128, 12) << at.x() << "," << at.y();

    // Off: the picture at its own size from the top left corner.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    image.Picture().LoadFromFile(Save("red.bmp", red));
    image.SetStretch(false);
    const QImage plain = Paint();
    EXPECT_EQ(plain.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_NE(plain.pixel(20, 20), qRgb(255, 0, 0));
}

TEST_F(PreviewImageTest, NewPictureRepaintsAtTheSameSize)
{
    image.SetStretch(true);
    image.resize(30, 30);
    for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)}) {
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(colour);
        image.Picture().LoadFromFile(Save("p.bmp", picture));
        EXPECT_EQ(Paint().pixel(15, 15), colour);
    }
}

TEST_F(PreviewImageTest, ReducedJPEGDecodeIsDrawn)
{
    ASSERT_FALSE(MakeJPEG(dir, "g.jpg", Gradient(800, 600)).empty());
    image.Picture().LoadFromFile(dir.File("g.jpg"));
    image.SetStretch(true);
    image.resize(100, 75);
    const QImage shot = Paint();
    // The gradient's corners: black at the top left, red and green at the edges.
    EXPECT_LT(qRed(shot.pixel(1, 1)), 20);
    EXPECT_GT(qRed(shot.pixel(98, 1)), 230);
    EXPECT_GT(qGreen(shot.pixel(1, 73)), 230);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(PreviewImageTest, FatalDecodeErrorReachesTheErrorBoxOnce)
{
    const std::string bad = FatalJPEG("bad.jpg");
    image.SetStretch(true);
    image.resize(80, 60);
    image.Picture().LoadFromFile(bad);
    Paint();
    const std::string text = "JPEG エラー #" + std::to_string(JERR_DHT_INDEX) + ".";
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, text);
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);

    // Later paints, larger bounds, and the same file loaded again by a resize of
    // the frame show what was decoded, silently.
    Paint();
    image.resize(300, 200);
    Paint();
    image.Picture().LoadFromFile(bad);
    Paint();
    EXPECT_EQ(boxes.Records().size(), 1u);

    // After a sound picture, the damaged one is reported again.
    image.Picture().LoadFromFile(Save("ok.bmp", Gradient(20, 20)));
    Paint();
    image.Picture().LoadFromFile(bad);
    Paint();
    EXPECT_EQ(boxes.Records().size(), 2u);
}

}  // namespace

}  // namespace minateru
