// SPDX-License-Identifier: GPL-2.0-or-later
// The memory of one apply: with the picture already held, as the window holds it,
// composing and writing may add at most half the picture and the composition, so no
// style keeps a second picture-sized copy. A picture with transparency, flattened over
// white a band at a time for style 4, gives the bytes of flattening it whole.
#include "composition/composer.h"

#include "graphics/display/display.h"
#include "imaging/resample.h"
#include "platform/files/files.h"
#include "platform/process/isolated.h"
#include "support/process_status.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace minateru {
namespace {

QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = (x / 16 + y / 16) % 3 == 0 ? 0u : qPremultiply(qRgba(x & 255, y * 3 & 255, 90, (x + y) & 255));
    }
    return image;
}

struct TPeakCase {
    const char* name;
    bool transparent;
    int depth;  // the display's
};

void PrintTo(const TPeakCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComposePeak : public ::testing::TestWithParam<TPeakCase> {};

TEST_P(ComposePeak, AddsAtMostHalfThePictureAndTheComposition)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are part of every peak";
#endif
    TTempDir dir;
    const int w = 4000, h = 3000;
    const TImageGraphic picture(GetParam().transparent ? Transparent(w, h) : testpictures::Noise(w, h, 5));
    const long pictureKiB = long(w) * h * 4 / 1024;
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const std::string out = dir.File("w.bmp");
        std::string grown;
        // In a child, so that the high-water mark is this apply's alone.
        ASSERT_TRUE(RunIsolated(
            [&] {
                const long before = ProcessStatus("VmRSS");
                std::ofstream("/proc/self/clear_refs") << "5";
                SetDisplayDepthOverride(GetParam().depth);
                ComposeWallpaper(&picture, style, 1920, 1080, out, nullptr, nullptr);
                return std::to_string(ProcessStatus("VmHWM") - before);
            },
            120000, grown));
        const long compositionKiB = long(ReadFileBytes(out).size()) / 1024;
        // A little for the writer's block, a band of rows and the threads' stacks.
        const long slackKiB = 4096;
        EXPECT_LE(std::stol(grown), pictureKiB / 2 + compositionKiB + slackKiB)
            << "picture " << pictureKiB << " KiB, composition " << compositionKiB << " KiB";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ComposePeak,
                         ::testing::Values(TPeakCase{"Opaque", false, 32}, TPeakCase{"Transparent", true, 32},
                                           TPeakCase{"Opaque16", false, 16}, TPeakCase{"Transparent8", true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComposePeak, TransparentStyleFourGivesTheBytesAndTextsOfTheWholeFlattening)
{
    struct TSize {
        int w, h, sw, sh;
    } const sizes[] = {{1, 1, 16, 16}, {130, 129, 1920, 1080}, {997, 613, 320, 200}, {300, 2000, 640, 480}};
    for (const TSize& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const TImageGraphic picture(Transparent(s.w, s.h));
        std::vector<std::string> texts, wholeTexts;
        TBitmapEx banded;
        banded.OnProgress = [&](const std::string& t) { texts.push_back(t); };
        ComposeWallpaperBitmap(banded, &picture, dsFitCenterHQ, s.sw, s.sh, nullptr);
        // The whole picture drawn over the white bitmap, then resampled.
        TBitmapEx whole;
        whole.OnProgress = [&](const std::string& t) { wholeTexts.push_back(t); };
        whole.SetWidth(s.w);
        whole.SetHeight(s.h);
        whole.Draw(0, 0, &picture);
        ResampleBitmap(whole, s.sw, s.sh, true);
        EXPECT_TRUE(banded.Image() == whole.Image()) << "the pixels differ";
        EXPECT_EQ(texts, wholeTexts);
    }
}

}  // namespace
}  // namespace minateru
