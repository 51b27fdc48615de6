// Rendering per mode and the minimal BMP reader, on plain pixels.
#include "backends/render.h"
#include "support/bmp_files.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {

// 3 x 2: row 0 = A B C, row 1 = D E F.
TWallpaperImage Picture()
{
    return TWallpaperImage{3, 2, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF}};
}

std::vector<uint32_t> Rows(std::initializer_list<std::vector<uint32_t>> rows)
{
    std::vector<uint32_t> out;
    for (const auto& r : rows)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

TEST(WallpaperRender, EachModeAtScreenSize)
{
    struct Case {
        TWallpaperMode mode;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    const uint32_t o = 0x123456;  // background
    const Case cases[] = {
        {TWallpaperMode::Center, 6, 4, Rows({{o, o, o, o, o, o}, {o, 0xA, 0xB, 0xC, o, o}, {o, 0xD, 0xE, 0xF, o, o}, {o, o, o, o, o, o}})},
        {TWallpaperMode::Center, 1, 1, Rows({{0xB}})},  // larger than the screen: its middle
        {TWallpaperMode::Tile, 5, 3, Rows({{0xA, 0xB, 0xC, 0xA, 0xB}, {0xD, 0xE, 0xF, 0xD, 0xE}, {0xA, 0xB, 0xC, 0xA, 0xB}})},
        {TWallpaperMode::Stretch, 6, 4,
         Rows({{0xA, 0xA, 0xB, 0xB, 0xC, 0xC}, {0xA, 0xA, 0xB, 0xB, 0xC, 0xC}, {0xD, 0xD, 0xE, 0xE, 0xF, 0xF}, {0xD, 0xD, 0xE, 0xE, 0xF, 0xF}})},
        {TWallpaperMode::Stretch, 2, 1, Rows({{0xD, 0xF}})},  // pixel centres fall on the lower row
    };
    for (const Case& c : cases) {
        const TWallpaperImage out = RenderWallpaper(Picture(), c.mode, c.width, c.height, o);
        EXPECT_EQ(out.Width, c.width);
        EXPECT_EQ(out.Height, c.height);
        EXPECT_EQ(out.Pixels, c.pixels) << static_cast<int>(c.mode) << " " << c.width << "x" << c.height;
    }
    EXPECT_EQ(RenderWallpaper(TWallpaperImage{}, TWallpaperMode::Tile, 2, 1, o).Pixels, Rows({{o, o}}));
}

TEST(WallpaperBmp, ReadsEveryFormThatIsWritten)
{
    const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    const std::vector<uint32_t> rgb16 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x848484};
    const std::vector<uint32_t> palette = {0x000000, 0x123456, 0xFFFFFF};
    const std::vector<uint32_t> indices = {1, 0, 2, 2, 1, 0};
    std::vector<uint32_t> viaPalette;
    for (uint32_t i : indices)
        viaPalette.push_back(palette[i]);
    struct Case {
        std::string file;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {MakeBmp(3, 2, 32, rgb), rgb},
        {MakeBmp(3, 2, 24, rgb), rgb},
        {MakeBmp(3, 2, 24, rgb, true), rgb},
        {MakeBmp(3, 2, 16, rgb16), rgb16},
        {MakeBmp(3, 2, 8, indices, false, palette), viaPalette},
        {MakeBmp(3, 2, 4, indices, true, palette), viaPalette},
        {MakeBmp(3, 2, 1, {1, 0, 1, 1, 1, 0}, false, {0x000000, 0xFFFFFF}),
         {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        TWallpaperImage picture;
        ASSERT_TRUE(ReadWallpaperImage(c.file, picture));
        EXPECT_EQ(picture.Width, 3);
        EXPECT_EQ(picture.Height, 2);
        EXPECT_EQ(picture.Pixels, c.expected);
    }
}

// The toolkit's reader has tests of its own for every damaged form; here only that
// a refusal reaches the back end as false and leaves the picture alone.
TEST(WallpaperBmp, RefusalLeavesThePictureAlone)
{
    const std::string good = MakeBmp(3, 2, 24, {1, 2, 3, 4, 5, 6});
    const std::string cases[] = {"", "BM not really", "X" + good.substr(1), good.substr(0, 40)};
    for (const std::string& f : cases) {
        TWallpaperImage picture{1, 1, {7}};
        EXPECT_FALSE(ReadWallpaperImage(f, picture));
        EXPECT_EQ(picture.Pixels, std::vector<uint32_t>{7});
    }
}

}  // namespace

}  // namespace minateru
