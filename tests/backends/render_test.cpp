// SPDX-License-Identifier: GPL-2.0-or-later
// Rendering per mode and the wallpaper file's rows, on plain pixels.
#include "backends/render.h"
#include "backends/wallpaper_pixels.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"

#include <unistd.h>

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

// Monitors side by side, each with a picture and a mode of its own; the gap between
// them is background.
TEST(WallpaperRender, EachAreaShowsItsOwnPictureInItsOwnMode)
{
    const uint32_t o = 0x123456;
    const TWallpaperImage small{1, 1, {0x77}};
    const TWallpaperImage picture = Picture();
    const TMemoryRows rows(picture.Pixels.data(), picture.Width, picture.Height, picture.Width);
    const TMemoryRows smallRows(small.Pixels.data(), small.Width, small.Height, small.Width);
    const std::vector<TAreaPicture> areas = {{{0, 0, 3, 2}, &rows, TWallpaperMode::Center},
                                             {{4, 0, 2, 3}, &smallRows, TWallpaperMode::Tile},
                                             {{6, 1, 3, 2}, &rows, TWallpaperMode::Stretch}};
    std::vector<uint32_t> pixels(9 * 3, 0);
    RenderAreasBand(areas, 9, 3, 0, 3, pixels.data(), 9, o);
    EXPECT_EQ(pixels, Rows({{0xA, 0xB, 0xC, o, 0x77, 0x77, o, o, o},
                            {0xD, 0xE, 0xF, o, 0x77, 0x77, 0xA, 0xB, 0xC},
                            {o, o, o, o, 0x77, 0x77, 0xD, 0xE, 0xF}}));
}

// Each monitor's part of a large screen, rendered from the file's rows as they are
// decoded, against a model of each screen pixel; the screen is large enough to be
// split into bands of rows.
TEST(WallpaperRender, AreasFromTheFilesRowsShowThePicturePixelByPixel)
{
    const int pw = 7, ph = 5;
    std::vector<uint32_t> pixels;
    for (int i = 0; i < pw * ph; ++i)
        pixels.push_back(0x010203u * uint32_t(i + 1));
    const std::string file = MakeBmp(pw, ph, 24, pixels);
    const uint32_t o = 0x123456;
    const int width = 1200, height = 1000;
    const std::vector<std::vector<TScreenArea>> layouts = {
        {{0, 0, width, height}},
        {{0, 0, 500, 1000}, {500, 100, 700, 600}},  // two monitors, the right one lower
        {{-30, -20, 400, 300}, {1000, 900, 400, 300}},  // both past the screen's edges
        {{3, 2, 5, 4}},  // smaller than the picture
    };
    TWallpaperFile read;
    ASSERT_TRUE(read.Read(file));
    for (TWallpaperMode mode : {TWallpaperMode::Center, TWallpaperMode::Tile, TWallpaperMode::Stretch}) {
        for (const auto& areas : layouts) {
            std::vector<uint32_t> out(std::size_t(width) * height);
            RenderWallpaperBand(read.Rows(), mode, width, height, areas, 0, height, out.data(), width, o);
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    uint32_t expected = o;
                    for (const TScreenArea& a : areas) {
                        const int ax = x - a.X, ay = y - a.Y;
                        if (ax < 0 || ay < 0 || ax >= a.Width || ay >= a.Height)
                            continue;
                        int sx = 0, sy = 0;
                        if (mode == TWallpaperMode::Center) {
                            sx = ax - (a.Width - pw) / 2;
                            sy = ay - (a.Height - ph) / 2;
                        } else if (mode == TWallpaperMode::Tile) {
                            sx = ax % pw;
                            sy = ay % ph;
                        } else {
                            sx = int((2LL * ax + 1) * pw / (2LL * a.Width));
                            sy = int((2LL * ay + 1) * ph / (2LL * a.Height));
                        }
                        if (sx >= 0 && sy >= 0 && sx < pw && sy < ph)
                            expected = OpaquePixel(pixels[std::size_t(sy) * pw + sx]);
                    }
                    wrong += out[std::size_t(y) * width + x] != expected;
                }
            }
            EXPECT_EQ(wrong, 0) << "mode " << int(mode) << ", " << areas.size() << " areas from x " << areas[0].X;
        }
    }
}

// Read from the file a row at a time: the same pixels as from its bytes; a file that
// becomes shorter while it is rendered is reported, its missing rows black.
TEST(WallpaperBmp, FileReadRowByRowGivesTheSamePixelsAndReportsAShorterFile)
{
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 40 * 30; ++i)
        pixels.push_back(0x030507u * uint32_t(i));
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", MakeBmp(40, 30, 24, pixels));
    TWallpaperFile file;
    ASSERT_TRUE(file.Open(path));
    auto render = [&] {
        std::vector<uint32_t> out(40 * 30, 0x123456);
        RenderWallpaperBand(file.Rows(), TWallpaperMode::Center, 40, 30, {{0, 0, 40, 30}}, 0, 30, out.data(), 40);
        return out;
    };
    std::vector<uint32_t> expected = pixels;
    for (uint32_t& p : expected)
        p = OpaquePixel(p);
    EXPECT_EQ(render(), expected);
    EXPECT_TRUE(file.RowsRead());
    // Rows are stored bottom-up: the top rows go first.
    ASSERT_EQ(truncate(path.c_str(), 54 + 40 * 3 * 10), 0);
    const std::vector<uint32_t> out = render();
    EXPECT_FALSE(file.RowsRead());
    EXPECT_EQ(out[0], OpaquePixel(0));
    EXPECT_EQ(out[29 * 40], expected[29 * 40]);
    TWallpaperFile missing;
    EXPECT_FALSE(missing.Open(dir.File("none.bmp")));
    EXPECT_FALSE(missing.Open(dir.Write("bad.bmp", "BM not a bitmap")));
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
        // RLE8, decoded whole: bottom row two of colour 1 and one of 2, top row three of 0.
        {MakeBmp(Le32(40) + Le32(3) + Le32(2) + Le16(1) + Le16(8) + Le32(1) + Le32(0) + Le32(0) + Le32(0) + Le32(3) +
                     Le32(0) + Le32(0x000000) + Le32(0x123456) + Le32(0xFFFFFF) +
                     std::string("\x02\x01\x01\x02\x00\x00\x03\x00\x00\x01", 10),
                 52),
         {0, 0, 0, 0x123456, 0x123456, 0xFFFFFF}},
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
