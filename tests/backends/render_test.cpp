// Rendering per mode and the minimal BMP reader, on plain pixels.
#include "backends/render.h"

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

// A BMP of the given bits from 0x00RRGGBB pixels (bottom-up unless topDown).
std::string MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& pixels, bool topDown = false,
                    const std::vector<uint32_t>& palette = {})
{
    const int stride = (width * bits + 31) / 32 * 4;
    const int tableSize = static_cast<int>(palette.size()) * 4;
    const int offset = 54 + tableSize;
    std::string f(static_cast<std::size_t>(offset + stride * height), '\0');
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, static_cast<uint32_t>(offset));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(topDown ? -height : height));
    f[26] = 1;
    f[28] = static_cast<char>(bits);
    put32(46, static_cast<uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i)
        put32(54 + 4 * i, palette[i]);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(offset + stride * (topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            if (bits >= 24) {
                put32(row + static_cast<std::size_t>(x * bits / 8), p);
            } else if (bits == 16) {
                const uint32_t v = (p >> 19 & 31) << 10 | (p >> 11 & 31) << 5 | (p >> 3 & 31);
                f[row + 2 * x] = static_cast<char>(v);
                f[row + 2 * x + 1] = static_cast<char>(v >> 8);
            } else {
                const int bit = x * bits;
                f[row + static_cast<std::size_t>(bit / 8)] |= static_cast<char>(p << (8 - bits - bit % 8));
            }
        }
    }
    if (bits == 24)  // put32 spilled into the next pixel or padding; redo the row tails
        for (int y = 0; y < height; ++y)
            for (int x = width * 3; x < stride; ++x)
                f[static_cast<std::size_t>(offset + stride * y + x)] = 0;
    return f;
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
