// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP file checked field by field at every bit depth, read back by an outside
// reader, and the failures of writing it.
#include "composition/bmp_writer.h"

#include "graphics/display/display.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "support/process_runner.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace minateru {

namespace {

// Reads four bytes, lowest first: 28 00 00 00 gives 40. Each char goes through uint8_t because a
// signed char of 0xFF would spread ones over the higher bits, and the top byte is widened before
// its shift to keep it out of an int's sign bit. The offset is not checked, so callers must know
// the size.
uint32_t U32(const std::string& d, std::size_t at)
{
    return static_cast<uint8_t>(d[at]) | (static_cast<uint8_t>(d[at + 1]) << 8) |
           (static_cast<uint8_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24);
}

uint32_t U16(const std::string& d, std::size_t at)
{
    return static_cast<uint8_t>(d[at]) | (static_cast<uint8_t>(d[at + 1]) << 8);
}

uint8_t B(const std::string& d, std::size_t at)
{
    return static_cast<uint8_t>(d[at]);
}

// A bitmap of the depth (24 = the 24-bit format), white, with a red pixel at the
// top-left and a blue one at the bottom-right.
void MakeBitmap(TBitmap& bitmap, int depth, int w, int h)
{
    // Only the 24-bit format is set on the bitmap. For the other depths the caller constructs it
    // while the display depth override is in force.
    if (depth == 24)
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetWidth(w);
    bitmap.SetHeight(h);
    bitmap.SetPixel(0, 0, RGBColor(255, 0, 0));
    // The two marks need different pixels, so the bitmap must be larger than 1 by 1.
    bitmap.SetPixel(w - 1, h - 1, RGBColor(0, 0, 255));
}

// What is expected of one bitmap. The stride is the row's bytes rounded up to a multiple of four:
// 5 pixels of 24 bits take 15 bytes, so 16. The colours are palette entries, 0 where pixels hold
// their colour directly.
struct DepthCase {
    int depth;
    int width;
    uint32_t stride;
    uint32_t colours;
};

class BMPDepths : public ::testing::TestWithParam<DepthCase> {
protected:
    // A 24-bit bitmap is made on a 32-bit display, since MakeBitmap sets that format itself.
    void SetUp() override { SetDisplayDepthOverride(GetParam().depth == 24 ? 32 : GetParam().depth); }
    // The override is global, so it is lifted here to keep it from bitmaps of later tests.
    void TearDown() override { SetDisplayDepthOverride(0); }
};

TEST_P(BMPDepths, HeadersAndRows)
{
    const DepthCase& c = GetParam();
    TBitmap bitmap;
    MakeBitmap(bitmap, c.depth, c.width, 3);
    const std::string d = EncodeBMP(bitmap);
    // 14 bytes of file header and 40 of info header, then 4 bytes for each palette entry: 54 + 4 *
    // 256 = 1078 at 8 bits, 62 at 1 bit.
    const uint32_t offBits = 54 + 4 * c.colours;
    // Asserted, not just expected, because the reads below index the string without a bounds
    // check.
    ASSERT_EQ(d.size(), offBits + c.stride * 3);
    EXPECT_EQ(d.substr(0, 2), "BM");
    EXPECT_EQ(U32(d, 2), d.size());
    EXPECT_EQ(U32(d, 6), 0u);  // both reserved fields
    EXPECT_EQ(U32(d, 10), offBits);
    EXPECT_EQ(U32(d, 14), 40u);
    EXPECT_EQ(U32(d, 18), static_cast<uint32_t>(c.width));
    // A positive height means that the rows are stored bottom-up.
    EXPECT_EQ(U32(d, 22), 3u);
    EXPECT_EQ(U16(d, 26), 1u);
    EXPECT_EQ(U16(d, 28), static_cast<uint32_t>(c.depth));
    EXPECT_EQ(U32(d, 30), 0u);
    EXPECT_EQ(U32(d, 34), c.stride * 3);
    // Both resolutions, the colours used and the important colours. Zero colours used stands for
    // the full table of the depth.
    for (std::size_t at : {38u, 42u, 46u, 50u})
        EXPECT_EQ(U32(d, at), 0u) << at;
    // The bottom row comes first: its last pixel is the blue one, the top row's
    // first pixel (last row of the file) the red one.
    const std::size_t bottom = offBits, top = offBits + 2 * c.stride;
    const std::size_t last = c.width - 1;
    switch (c.depth) {
    case 32:
        // Blue is the lowest byte of a pixel and the unused top byte is 0, so read as one number
        // it is 0x00RRGGBB.
        EXPECT_EQ(U32(d, bottom + 4 * last), 0x000000FFu);
        EXPECT_EQ(U32(d, top), 0x00FF0000u);
        EXPECT_EQ(U32(d, top + 4), 0x00FFFFFFu);
        break;
    case 24:
        EXPECT_EQ((std::vector<int>{B(d, bottom + 3 * last), B(d, bottom + 3 * last + 1), B(d, bottom + 3 * last + 2)}),
                  (std::vector<int>{255, 0, 0}));
        EXPECT_EQ((std::vector<int>{B(d, top), B(d, top + 1), B(d, top + 2)}), (std::vector<int>{0, 0, 255}));
        break;
    case 16:
        // Five bits for each colour with blue lowest: blue is 0x001F, red 0x7C00, and white 0x7FFF
        // with the top bit clear.
        EXPECT_EQ(U16(d, bottom + 2 * last), 0x001Fu);
        EXPECT_EQ(U16(d, top), 0x7C00u);
        EXPECT_EQ(U16(d, top + 2), 0x7FFFu);
        break;
    default: {
        // Palette formats: look the pixel's index up in the file's own table.
        auto colour = [&](std::size_t row, std::size_t x) {
            const int perByte = 8 / c.depth;
            const int byte = B(d, row + x / perByte);
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 4 is in byte 2 with
            // shift 8 - 4 * 1 = 4, the upper half.
            const int shift = 8 - c.depth * (static_cast<int>(x % perByte) + 1);
            const int index = (byte >> shift) & ((1 << c.depth) - 1);
            return U32(d, 54 + 4 * index);
        };
        EXPECT_EQ(colour(top, 1), 0x00FFFFFFu);
        // At 1 bit the table has two entries, so red and blue are not looked for.
        if (c.depth > 1) {
            EXPECT_EQ(colour(bottom, last), 0x000000FFu);
            EXPECT_EQ(colour(top, 0), 0x00FF0000u);
        }
        break;
    }
    }
    // Padding bytes are 0.
    const uint32_t used = (c.width * c.depth + 7) / 8;
    // At 1 bit, 5 pixels use (5 + 7) / 8 = 1 byte and bytes 1 to 3 are padding. At 32 bits the row
    // is full and the loop does not run.
    for (uint32_t i = used; i < c.stride; ++i)
        EXPECT_EQ(B(d, bottom + i), 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Depths, BMPDepths,
                         ::testing::Values(DepthCase{32, 5, 20, 0}, DepthCase{24, 1919, 5760, 0},
                                           DepthCase{24, 5, 16, 0}, DepthCase{16, 5, 12, 0},
                                           DepthCase{8, 5, 8, 256}, DepthCase{4, 5, 4, 16},
                                           DepthCase{1, 5, 4, 2}),
                         [](const auto& info) {
                             // The width is part of the name because depth 24 appears twice and
                             // test names must differ.
                             return std::to_string(info.param.depth) + "bit" + std::to_string(info.param.width);
                         });

TEST(BMPWriter, AnOutsideReaderAgreesAtEveryDepth)
{
    if (!testpictures::HaveTool("/usr/bin/python3"))
        GTEST_SKIP() << "no python3";
    TTempDir dir;
    for (int depth : {32, 24, 16, 8, 4}) {
        SetDisplayDepthOverride(depth == 24 ? 32 : depth);
        TBitmap bitmap;
        // The depth is taken when the bitmap is constructed, so the override can go before the
        // size is set.
        SetDisplayDepthOverride(0);
        MakeBitmap(bitmap, depth, 7, 4);
        const std::string path = dir.File("w" + std::to_string(depth) + ".bmp");
        SaveBitmapFile(bitmap, path);
        const std::string script =
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
            "print(im.size, im.getpixel((0, 0)), im.getpixel((6, 3)), im.getpixel((3, 2)))\n";
        const TToolResult shown = RunTool({"/usr/bin/python3", "-c", script, path});
        if (shown.status != 0)
            GTEST_SKIP() << "PIL not available";
        // The three points are the first pixel, the last one of 7 by 4, and a white one between.
        // The reader counts rows from the top, so rows in the wrong order would show.
        EXPECT_EQ(shown.output, "(7, 4) (255, 0, 0) (0, 0, 255) (255, 255, 255)\n") << depth;
    }
}

TEST(BMPWriter, NoPixelsNoFile)
{
    TTempDir dir;
    TBitmap bitmap;
    // The height stays 0, so there are no pixels, and this must be noticed before the file is
    // created.
    bitmap.SetWidth(10);
    EXPECT_THROW(SaveBitmapFile(bitmap, dir.File("w.bmp")), EInvalidGraphic);
    EXPECT_FALSE(FileExists(dir.File("w.bmp")));
}

TEST(BMPWriter, UncreatableDestinationsNameThePath)
{
    TTempDir dir;
    const std::string readOnly = dir.Write("ro.bmp", "old");
    chmod(readOnly.c_str(), 0444);
    TBitmap bitmap;
    MakeBitmap(bitmap, 32, 4, 4);
    for (const std::string& path : {dir.File("missing/w.bmp"), std::string(), readOnly, dir.Path()}) {
        try {
            SaveBitmapFile(bitmap, path);
            ADD_FAILURE() << path;
        } catch (const EFCreateError& e) {
            // The message repeats the path just as it was passed in.
            EXPECT_EQ(e.Message(), "ファイル " + path + " を作成できません");
        }
    }
    // A refused write leaves the old content alone, and no folder is made on the way to a missing
    // one.
    EXPECT_EQ(ReadFileBytes(readOnly), "old");
    EXPECT_FALSE(DirectoryExists(dir.File("missing")));
}

TEST(BMPWriter, OverwritesAnExistingFile)
{
    TTempDir dir;
    // Far longer than the new file, so a tail of old bytes left behind it would make the
    // comparison fail.
    const std::string path = dir.Write("w.bmp", std::string(100000, 'x'));
    TBitmap bitmap;
    MakeBitmap(bitmap, 32, 4, 4);
    SaveBitmapFile(bitmap, path);
    EXPECT_EQ(ReadFileBytes(path), EncodeBMP(bitmap));
}

}  // namespace

}  // namespace minateru
