// SPDX-License-Identifier: GPL-2.0-or-later
// The fit of the preview into its frame and the info line, as tables of sizes.
#include "browser/preview_fit.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

struct TFitCase {
    int w, h, cw, ch;
    TPreviewBounds expected;
};

TEST(FitPreview, WorkedExamplesAndEdges)
{
    const TFitCase cases[] = {
        // The frame of the window, 273 × 93 inside a client area of 275 × 95.
        {1024, 768, 275, 95, {75, 1, 124, 93}},
        {3000, 2000, 275, 95, {68, 1, 139, 93}},
        {100, 20, 275, 95, {1, 20, 273, 54}},
        {640, 100, 275, 95, {1, 26, 273, 42}},
        {1, 1, 275, 95, {91, 1, 93, 93}},     // a square of side ch − 2, centred
        {273, 93, 275, 95, {1, 1, 273, 93}},  // equality takes the full width
        // 6000 × 4000 into a wide frame, and a tall picture into a square one.
        {6000, 4000, 1002, 402, {201, 1, 600, 400}},
        {3, 7000, 102, 102, {51, 1, 0, 100}},
        // Products before divisions: 5 × 93 div 7, not 5 × (93 div 7).
        {5, 7, 275, 95, {104, 1, 66, 93}},
        // The largest picture a reader takes stays inside 32-bit products.
        {32767, 32767, 2002, 1002, {501, 1, 1000, 1000}},
    };
    for (const TFitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " in " << c.cw << " x " << c.ch);
        EXPECT_EQ(FitPreview(c.w, c.h, c.cw, c.ch), c.expected);
    }
}

TEST(FitPreview, EmptyPictureIsAnEmptyImageInTheMiddle)
{
    // A zero-byte file is a 0 × 0 picture; the fit must not divide by its width.
    EXPECT_EQ(FitPreview(0, 0, 275, 95), (TPreviewBounds{137, 47, 0, 0}));
    EXPECT_EQ(FitPreview(10, 0, 275, 95), (TPreviewBounds{137, 47, 0, 0}));
}

TEST(PreviewInfoText, NameWithoutFoldersThenTheSize)
{
    EXPECT_EQ(PreviewInfoText("/home/u/pics/sea.jpg", 1024, 768), "sea.jpg  1024 X 768");
    EXPECT_EQ(PreviewInfoText("/表/写真 100%.bmp", 0, 0), "写真 100%.bmp  0 X 0");
}

}  // namespace

}  // namespace minateru
