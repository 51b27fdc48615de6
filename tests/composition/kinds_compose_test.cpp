// SPDX-License-Identifier: GPL-2.0-or-later
// The kinds beyond the form's five in every style: transparency over black, an SVG
// drawn at the fitted size, a turned photo composed upright, and no apply holding
// more than one full-size copy of such a picture.
#include "composition/composer.h"

#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "imaging/resample.h"
#include "platform/files/files.h"
#include "platform/process/isolated.h"
#include "support/kind_files.h"
#include "support/process_status.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace minateru {

using namespace kindfiles;

namespace {

QImage Composed(const TGraphic* picture, TDisplayStyle style, int sw, int sh, std::vector<std::string>* texts = nullptr,
                std::vector<bool>* cursor = nullptr)
{
    TBitmapEx bitmap;
    if (texts)
        bitmap.OnProgress = [texts](const std::string& t) { texts->push_back(t); };
    ComposeWallpaperBitmap(bitmap, picture, style, sw, sh, [cursor](bool busy) {
        if (cursor)
            cursor->push_back(busy);
    });
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

TEST(KindsCompose, TransparencyIsBlackInEveryStyle)
{
    const QImage picture = Transparent(240, 120);
    const QImage over = OverBlackExpected(picture);
    TPicture png;
    png.LoadFromData("t.png", Png(picture));
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const QImage result = Composed(png.Graphic(), style, 480, 240);
        const bool fitted = style == dsFitCenter || style == dsFitCenterHQ;
        ASSERT_EQ(result.size(), fitted ? QSize(480, 240) : QSize(240, 120));
        if (!fitted) {
            EXPECT_TRUE(result == over);
            continue;
        }
        // Away from the blocks' edges, the fitted picture is each block's colour.
        for (const QPoint at :
             {QPoint(60, 30), QPoint(180, 30), QPoint(60, 90), QPoint(140, 90), QPoint(180, 90), QPoint(220, 90)}) {
            const QRgb want = over.pixel(at), got = result.pixel(at * 2);
            EXPECT_NEAR(qRed(got), qRed(want), 2) << at.x() << "," << at.y();
            EXPECT_NEAR(qGreen(got), qGreen(want), 2) << at.x() << "," << at.y();
            EXPECT_NEAR(qBlue(got), qBlue(want), 2) << at.x() << "," << at.y();
        }
    }
}

TEST(KindsCompose, SvgIsDrawnAtTheSizeItsStyleNeeds)
{
    TPicture svg;
    svg.LoadFromData("d.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                              "<path d='M0 0 L100 50 L0 50 Z' fill='#ffcc00'/></svg>");
    const TGraphic* picture = svg.Graphic();
    // Fitted: drawn at the fitted size itself; centred and tiled: at its own.
    EXPECT_TRUE(Composed(picture, dsFitCenter, 1000, 600) == picture->DrawnAt(1000, 500));
    std::vector<std::string> texts;
    std::vector<bool> cursor;
    EXPECT_TRUE(Composed(picture, dsFitCenterHQ, 1000, 600, &texts, &cursor) == picture->DrawnAt(1000, 500));
    EXPECT_EQ(texts, std::vector<std::string>{std::string(ResampleDoneText)});
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
    for (const TDisplayStyle style : {dsCenter, dsTile, dsStretch})
        EXPECT_TRUE(Composed(picture, style, 1000, 600) == picture->DrawnAt(100, 50)) << style;

    // Without a size of its own, the screen's.
    SetScreenSizeOverride(320, 200);
    TPicture unsized;
    unsized.LoadFromData("u.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'/>");
    SetScreenSizeOverride(0, 0);
    EXPECT_EQ(Composed(unsized.Graphic(), dsCenter, 320, 200).size(), QSize(320, 200));
    EXPECT_EQ(Composed(unsized.Graphic(), dsFitCenter, 320, 200).size(), QSize(320, 200));
}

TEST(KindsCompose, TurnedPhotoIsComposedUpright)
{
    // Stored 400 × 200 with orientation 6: seen, and composed, 200 × 400.
    const QImage scene = testpictures::Gradient(200, 400);
    TPicture jpeg;
    jpeg.LoadFromData("p.jpg", WithJpegExif(Encoded(StoredFor(scene, 6), "JPEG", 95), 6));
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const QImage result = Composed(jpeg.Graphic(), style, 1000, 800);
        const bool fitted = style == dsFitCenter || style == dsFitCenterHQ;
        ASSERT_EQ(result.size(), fitted ? QSize(400, 800) : QSize(200, 400));
        const QImage small = result.scaled(200, 400);
        for (const QPoint at : {QPoint(20, 20), QPoint(180, 20), QPoint(20, 380), QPoint(180, 380)})
            EXPECT_NEAR(qGray(small.pixel(at)), qGray(scene.pixel(at)), 12) << at.x() << "," << at.y();
    }
}

TEST(KindsCompose, PngRowsGiveTheBytesOfTheWholeDecode)
{
    const std::string file = Png(testpictures::Gradient(613, 401));
    TPicture whole;
    whole.LoadFromData("w.png", file);
    const TImageGraphic decoded(whole.Graphic()->FullImage());
    for (const TDisplayStyle style : {dsFitCenter, dsFitCenterHQ}) {
        SCOPED_TRACE("style " + std::to_string(style));
        TPicture png;
        png.LoadFromData("p.png", file);
        ASSERT_NE(png.Graphic()->Rows(), nullptr);
        std::vector<std::string> texts, wholeTexts;
        EXPECT_TRUE(Composed(png.Graphic(), style, 1000, 700, &texts) ==
                    Composed(&decoded, style, 1000, 700, &wholeTexts));
        EXPECT_EQ(texts, wholeTexts);
    }
}

// The memory of one apply of a PNG of the new kinds, measured as the picture tests of
// the form's kinds are: with the whole decode held already (made by an apply of styles
// 1 to 3, or by a preview at more than half the picture's size) as the window holds
// it, and fresh, as the command line loads it, where the apply decodes it at most
// once, and never for styles 0 and 4, which take its rows as they come.
TEST(KindsCompose, AnApplyHoldsAtMostOneFullSizeCopy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are part of every peak";
#endif
    TTempDir dir;
    const int w = 4000, h = 3000;
    const std::string png = Png(testpictures::Gradient(w, h));
    const long pictureKiB = long(w) * h * 4 / 1024;
    for (const bool held : {true, false})
        for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
            SCOPED_TRACE(std::string(held ? "held" : "fresh") + " style " + std::to_string(style));
            TPicture picture;
            picture.LoadFromData("p.png", png);
            if (held)
                (void)picture.Graphic()->FullImage();
            const std::string out = dir.File("w.bmp");
            std::string grown;
            ASSERT_TRUE(RunIsolated(
                [&] {
                    const long before = ProcessStatus("VmRSS");
                    std::ofstream("/proc/self/clear_refs") << "5";
                    ComposeWallpaper(picture.Graphic(), style, 1920, 1080, out, nullptr, nullptr);
                    return std::to_string(ProcessStatus("VmHWM") - before);
                },
                120000, grown));
            const long compositionKiB = long(ReadFileBytes(out).size()) / 1024;
            const long slackKiB = 4096;
            const bool rows = !held && (style == dsFitCenter || style == dsFitCenterHQ);
            const long pictureShare = held ? pictureKiB / 2 : rows ? 0 : pictureKiB;
            EXPECT_LE(std::stol(grown), pictureShare + compositionKiB + slackKiB)
                << "picture " << pictureKiB << " KiB, composition " << compositionKiB << " KiB";
        }
}

}  // namespace

}  // namespace minateru
