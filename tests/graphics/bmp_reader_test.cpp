// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader on files the tests build: each variant's pixels, and damaged or
// oversized files refused with the bitmap message.
#include "graphics/picture/picture_file.h"
#include "graphics/readers/bmp_reader.h"
#include "platform/core/errors.h"
#include "support/bmp_files.h"
#include "support/damaged_copies.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace minateru {

namespace {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The info header of the given size (12 is the core header); masks go into V4/V5
// headers, or after a 40-byte header when compression is bit fields.
std::string InfoHeader(std::uint32_t size, int width, int height, int bitCount, std::uint32_t compression,
                       std::uint32_t colorsUsed = 0, std::array<std::uint32_t, 4> masks = {})
{
    if (size == 12)
        return Le32(12) + Le16(width) + Le16(height) + Le16(1) + Le16(bitCount);
    std::string h = Le32(size) + Le32(width) + Le32(std::uint32_t(height)) + Le16(1) + Le16(bitCount) +
                    Le32(compression) + Le32(0) + Le32(2835) + Le32(2835) + Le32(colorsUsed) + Le32(0);
    if (size >= 108) {
        for (std::uint32_t m : masks)
            h += Le32(m);
        h += Le32(0x73524742);  // sRGB
        h.resize(size, '\0');
    } else if (compression == kBitFields) {
        h += Le32(masks[0]) + Le32(masks[1]) + Le32(masks[2]);
    }
    return h;
}

QRgb PaletteColor(int i)
{
    return qRgb(i * 37 % 256, i * 91 % 256, 255 - i);
}

std::string Palette(int count, bool core)
{
    std::string p;
    for (int i = 0; i < count; ++i) {
        const QRgb c = PaletteColor(i);
        p += {char(qBlue(c)), char(qGreen(c)), char(qRed(c))};
        if (!core)
            p += '\0';
    }
    return p;
}

int Scale(int v, int bits)
{
    const int max = (1 << bits) - 1;
    return (v * 255 + max / 2) / max;
}

// Uncompressed rows, bottom-up unless topDown, each padded to 4 bytes.
std::string Rows(int width, int height, int bitCount, bool topDown, const std::function<std::uint32_t(int, int)>& raw)
{
    std::string bits;
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        std::string row;
        unsigned acc = 0;
        int used = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = raw(x, y);
            if (bitCount < 8) {
                acc = acc << bitCount | v;
                used += bitCount;
                if (used == 8) {
                    row += char(acc);
                    acc = 0;
                    used = 0;
                }
            } else {
                for (int b = 0; b < bitCount / 8; ++b)
                    row += char(v >> (8 * b) & 0xFF);
            }
        }
        if (used)
            row += char(acc << (8 - used));
        row.resize((row.size() + 3) / 4 * 4, '\0');
        bits += row;
    }
    return bits;
}

struct TVariant {
    const char* name;
    std::uint32_t headerSize;
    int bitCount;
    std::uint32_t compression;
    bool topDown;
    std::array<std::uint32_t, 4> masks;
    std::function<std::uint32_t(int, int)> raw;  // the stored value of pixel (x, y), y from the top
    std::function<QRgb(int, int)> expected;
};

constexpr int kW = 5;  // odd, so every depth needs row padding
constexpr int kH = 3;

std::vector<TVariant> Variants()
{
    auto idx1 = [](int x, int y) { return std::uint32_t((x + y) % 2); };
    auto idx4 = [](int x, int y) { return std::uint32_t((x + 3 * y) % 16); };
    auto idx8 = [](int x, int y) { return std::uint32_t((x * 7 + y * 40) % 256); };
    auto pal = [](std::function<std::uint32_t(int, int)> f) {
        return [f](int x, int y) { return PaletteColor(int(f(x, y))); };
    };
    auto rgb24 = [](int x, int y) { return std::uint32_t(x * 50 << 16 | y * 80 << 8 | (200 - x * 10)); };
    auto rgb24Color = [](int x, int y) { return qRgb(x * 50, y * 80, 200 - x * 10); };
    // 32 bits with a stray fourth byte, which a plain 32-bit bitmap does not use.
    auto rgb32 = [rgb24](int x, int y) { return rgb24(x, y) | 0x55000000u; };
    auto r555 = [](int x, int y) { return std::uint32_t((x * 6) << 10 | (y * 10) << 5 | (31 - x * 3)); };
    auto c555 = [](int x, int y) { return qRgb(Scale(x * 6, 5), Scale(y * 10, 5), Scale(31 - x * 3, 5)); };
    auto r565 = [](int x, int y) { return std::uint32_t((x * 6) << 11 | (y * 20) << 5 | (31 - x * 3)); };
    auto c565 = [](int x, int y) { return qRgb(Scale(x * 6, 5), Scale(y * 20, 6), Scale(31 - x * 3, 5)); };
    // Ten bits a channel: the reader keeps the top eight.
    auto r1010 = [](int x, int y) { return std::uint32_t((x * 200) << 20 | (y * 300) << 10 | (1023 - x * 100)); };
    auto c1010 = [](int x, int y) { return qRgb(x * 200 >> 2, y * 300 >> 2, (1023 - x * 100) >> 2); };
    const std::array<std::uint32_t, 4> none{};
    return {
        {"1bit", 40, 1, kRgb, false, none, idx1, pal(idx1)},
        {"4bit", 40, 4, kRgb, false, none, idx4, pal(idx4)},
        {"8bit", 40, 8, kRgb, false, none, idx8, pal(idx8)},
        {"16bit555", 40, 16, kRgb, false, none, r555, c555},
        {"24bit", 40, 24, kRgb, false, none, rgb24, rgb24Color},
        {"32bit", 40, 32, kRgb, false, none, rgb32, rgb24Color},
        {"24bitTopDown", 40, 24, kRgb, true, none, rgb24, rgb24Color},
        {"8bitTopDown", 40, 8, kRgb, true, none, idx8, pal(idx8)},
        {"16bitFields565", 40, 16, kBitFields, false, {0xF800, 0x07E0, 0x001F, 0}, r565, c565},
        {"32bitFields1010", 40, 32, kBitFields, false, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, r1010, c1010},
        {"core8bit", 12, 8, kRgb, false, none, idx8, pal(idx8)},
        {"core24bit", 12, 24, kRgb, false, none, rgb24, rgb24Color},
        {"core1bit", 12, 1, kRgb, false, none, idx1, pal(idx1)},
        {"v4_24bit", 108, 24, kRgb, false, none, rgb24, rgb24Color},
        {"v5_4bit", 124, 4, kRgb, false, none, idx4, pal(idx4)},
        // A V5 alpha mask is read but not shown: a bitmap is opaque on the desktop.
        {"v5_32bitFieldsAlpha", 124, 32, kBitFields, true, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         [rgb24](int x, int y) { return rgb24(x, y) | std::uint32_t(x * 60) << 24; }, rgb24Color},
    };
}

// gap: bytes of nothing between the headers and the rows.
std::string MakeVariant(const TVariant& v, std::size_t gap = 0)
{
    const bool core = v.headerSize == 12;
    std::string dib = InfoHeader(v.headerSize, kW, v.topDown ? -kH : kH, v.bitCount, v.compression, 0, v.masks);
    if (v.bitCount <= 8)
        dib += Palette(1 << v.bitCount, core);
    dib += std::string(gap, '\0');
    const std::size_t offset = dib.size();
    dib += Rows(kW, kH, v.bitCount, v.topDown, v.raw);
    return MakeBmp(dib, offset);
}

void ExpectPixels(const QImage& image, const std::function<QRgb(int, int)>& expected, int w, int h)
{
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(image.pixel(x, y), expected(x, y)) << "at " << x << "," << y;
}

class BmpVariant : public testing::TestWithParam<TVariant> {};

TEST_P(BmpVariant, DecodesEveryPixel)
{
    ExpectPixels(ReadBmp(MakeVariant(GetParam())), GetParam().expected, kW, kH);
}

// The row reader against the whole decode of the same file: both refuse with the
// bitmap message, or the rows are the image's rows. An RLE file gives no rows, and
// only its whole decode can find its stream damaged.
void ExpectFileRowsAsReadBmp(const TPictureFile& file)
{
    QImage image;
    std::string refusal = "accepted";
    try {
        image = ReadBmp(file);
    } catch (const EInvalidGraphic& e) {
        refusal = e.Message();
    }
    try {
        const TBmpRows rows(file);
        if (!rows.ReadsRows())
            return;
        ASSERT_EQ(refusal, "accepted");
        ASSERT_EQ(rows.Width(), image.width());
        ASSERT_EQ(rows.Height(), image.height());
        std::vector<TPixel> scratch(std::size_t(rows.Width()));
        for (int y = 0; y < rows.Height(); ++y) {
            const TPixel* row = rows.Row(y, scratch.data());
            ASSERT_EQ(0, std::memcmp(row, image.constScanLine(y), scratch.size() * 4)) << "row " << y;
        }
        EXPECT_TRUE(rows.RowsRead());
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), refusal);
    }
}

void ExpectRowsAsReadBmp(const std::string& data)
{
    ExpectFileRowsAsReadBmp(TPictureFile(data));
}

// Every row of rows against the image's.
void ExpectRows(const TRandomRows& rows, const QImage& image)
{
    ASSERT_EQ(rows.Width(), image.width());
    ASSERT_EQ(rows.Height(), image.height());
    std::vector<TPixel> scratch(std::size_t(rows.Width()));
    for (int y = 0; y < rows.Height(); ++y)
        ASSERT_EQ(0, std::memcmp(rows.Row(y, scratch.data()), image.constScanLine(y), scratch.size() * 4)) << y;
}

TEST_P(BmpVariant, RowsAreTheDecodedRows)
{
    const std::string data = MakeVariant(GetParam());
    EXPECT_TRUE(TBmpRows(TPictureFile(data)).ReadsRows());
    ExpectRowsAsReadBmp(data);
    // From the file, each row read as it is asked for: the same rows. A file whose
    // rows start beyond the head its headers are read from is decoded whole, with
    // the same rows too; in memory its rows are read all the same.
    TTempDir dir;
    auto open = [&](const std::string& name, const std::string& bytes) {
        auto file = std::make_shared<TFileReader>();
        EXPECT_TRUE(file->Open(dir.Write(name, bytes)));
        return TPictureFile(std::move(file));
    };
    const TPictureFile file = open("rows.bmp", data);
    EXPECT_TRUE(TBmpRows(file).ReadsRows());
    ExpectFileRowsAsReadBmp(file);
    const std::string gapped = MakeVariant(GetParam(), 70000);
    const TPictureFile far = open("far.bmp", gapped);
    EXPECT_FALSE(TBmpRows(far).ReadsRows());
    EXPECT_TRUE(TBmpRows(TPictureFile(gapped)).ReadsRows());
    const QImage image = ReadBmp(data);
    ExpectRows(*ReadBmpRows(far), image);
    ExpectRows(*ReadBmpRows(file), image);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpVariant, testing::ValuesIn(Variants()),
                         [](const testing::TestParamInfo<TVariant>& info) { return std::string(info.param.name); });

// Palette colours by index; index -1 is a pixel the stream skipped (black).
QRgb RleColor(int index)
{
    return index < 0 ? qRgb(0, 0, 0) : PaletteColor(index);
}

TEST(BmpRle, Rle8RunsAbsoluteRunsDeltaAndEscapes)
{
    // Rows bottom-up: a run then end of line; an absolute run (padded) and a run;
    // a delta of one pixel, a run that overflows the right edge, end of bitmap.
    const std::string bits = std::string("\x02\x01\x00\x00", 4) + std::string("\x00\x03\x05\x06\x07\x00\x01\x08\x00\x00", 10) +
                             std::string("\x00\x02\x01\x00\x05\x09\x00\x01", 8);
    std::string dib = InfoHeader(40, 4, 3, 8, kRle8, 16) + Palette(16, false);
    const std::size_t offset = dib.size();
    const int expected[3][4] = {{-1, 9, 9, 9}, {5, 6, 7, 8}, {1, 1, -1, -1}};
    ExpectPixels(ReadBmp(MakeBmp(dib + bits, offset)), [&](int x, int y) { return RleColor(expected[y][x]); }, 4, 3);
}

TEST(BmpRle, Rle4AlternatesNibbles)
{
    const std::string bits = std::string("\x04\x12\x00\x00", 4) + std::string("\x00\x03\x34\x50\x01\x60\x00\x01", 8);
    std::string dib = InfoHeader(40, 4, 2, 4, kRle4) + Palette(16, false);
    const std::size_t offset = dib.size();
    const int expected[2][4] = {{3, 4, 5, 6}, {1, 2, 1, 2}};
    ExpectPixels(ReadBmp(MakeBmp(dib + bits, offset)), [&](int x, int y) { return RleColor(expected[y][x]); }, 4, 2);
}

// Random streams of every code (runs and absolute runs past the right edge, deltas
// past the last row, end of line, end of bitmap), bottom-up and top-down, against a
// model that places one pixel at a time as the format describes it.
TEST(BmpRle, RandomStreamsMatchAPixelByPixelModel)
{
    std::mt19937 random(1215);
    for (int round = 0; round < 200; ++round) {
        const bool rle4 = round % 2 == 1;
        const bool topDown = round % 4 >= 2;
        const int width = 1 + int(random() % 23);
        const int height = 1 + int(random() % 9);
        std::vector<int> model(std::size_t(width) * height, -1);
        std::string bits;
        int x = 0;
        int y = 0;
        auto put = [&](int index) {
            if (x < width && y < height)
                model[std::size_t(y) * width + x] = index;
            ++x;
        };
        while (y < height) {
            const unsigned code = random() % 10;
            if (code < 4) {
                const unsigned count = 1 + random() % (code == 0 ? 255 : 9);
                const unsigned value = random() % 256;
                bits += {char(count), char(value)};
                for (unsigned i = 0; i < count; ++i)
                    put(int(rle4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value));
            } else if (code < 7) {
                const unsigned count = 3 + random() % 30;
                const std::size_t bytes = rle4 ? (count + 1) / 2 : count;
                std::string data;
                for (std::size_t i = 0; i < bytes; ++i)
                    data += char(random() % 256);
                bits += {char(0), char(count)};
                bits += data;
                if (bytes % 2)
                    bits += char(0);
                for (unsigned i = 0; i < count; ++i) {
                    const unsigned byte = static_cast<unsigned char>(data[rle4 ? i / 2 : i]);
                    put(int(rle4 ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte));
                }
            } else if (code < 9) {
                const unsigned dx = random() % 6;
                const unsigned dy = random() % 3;
                bits += {char(0), char(2), char(dx), char(dy)};
                x += int(dx);
                y += int(dy);
            } else if (random() % 8 == 0) {
                bits += {char(0), char(1)};
                break;
            } else {
                bits += {char(0), char(0)};
                x = 0;
                ++y;
            }
        }
        const int palette = rle4 ? 16 : 256;
        std::string dib = InfoHeader(40, width, topDown ? -height : height, rle4 ? 4 : 8, rle4 ? kRle4 : kRle8,
                                     std::uint32_t(palette)) +
                          Palette(palette, false);
        const std::size_t offset = dib.size();
        SCOPED_TRACE(round);
        ExpectPixels(ReadBmp(MakeBmp(dib + bits, offset)),
                     [&](int px, int py) {
                         const int row = topDown ? py : height - 1 - py;  // the stream's row
                         return RleColor(model[std::size_t(row) * width + px]);
                     },
                     width, height);
    }
}

TEST(BmpPalette, ShortPalettesLeaveMissingColoursBlack)
{
    // colorsUsed of 2 for an 8-bit image, and a core palette cut short by the pixel offset.
    auto raw = [](int x, int) { return std::uint32_t(x); };
    auto expected = [](int x, int) { return x < 2 ? PaletteColor(x) : qRgb(0, 0, 0); };
    std::string dib = InfoHeader(40, 4, 1, 8, kRgb, 2) + Palette(2, false);
    std::size_t offset = dib.size();
    ExpectPixels(ReadBmp(MakeBmp(dib + Rows(4, 1, 8, false, raw), offset)), expected, 4, 1);

    dib = InfoHeader(12, 4, 1, 8, kRgb) + Palette(2, true);
    offset = dib.size();
    ExpectPixels(ReadBmp(MakeBmp(dib + Rows(4, 1, 8, false, raw), offset)), expected, 4, 1);
}

void ExpectInvalid(const std::string& data)
{
    try {
        ReadBmp(data);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), Msg::InvalidBitmap);
    }
}

TEST(BmpDamaged, RefusedWithTheBitmapMessage)
{
    const std::string good = MakeVariant(Variants()[4]);  // 24-bit
    auto with = [&](std::size_t at, const std::string& bytes) { return good.substr(0, at) + bytes + good.substr(at + bytes.size()); };
    const std::string rle8 = MakeBmp(InfoHeader(40, 4, 3, 8, kRle8) + Palette(256, false) + std::string("\x04\x01\x00\x00", 4), 40 + 1024);
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"text", "This is not a bitmap at all.\n"},
        {"signature only", "BM"},
        {"no info header", good.substr(0, 20)},
        {"truncated pixels", good.substr(0, good.size() - 8)},
        {"offset past the end", with(10, Le32(std::uint32_t(good.size() + 100)))},
        {"offset inside the header", with(10, Le32(20))},
        {"unknown header size", with(14, Le32(30))},
        {"header larger than the file", with(14, Le32(200))},
        {"bit count 7", with(28, Le16(7))},
        {"embedded JPEG", with(30, Le32(4))},
        {"RLE8 on 24 bits", with(30, Le32(kRle8))},
        {"width 0", with(18, Le32(0))},
        {"height 0", with(22, Le32(0))},
        {"RLE8 ends before its last row", rle8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(c.data);
    }
}

TEST(BmpDamaged, OversizedHeadersAreRefusedBeforeAllocating)
{
    for (auto [w, h] : {std::pair{100000, 100000}, std::pair{32768, 1}, std::pair{20000, 20000}, std::pair{-5, 5}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        ExpectInvalid(MakeBmp(InfoHeader(40, w, h, 24, kRgb) + std::string(64, '\0'), 40));
    }
}

// The reader of a file that is not held whole against the decode of its bytes: the
// same pixels, or the same refusal.
void ExpectPiecesAsReadBmp(const TPictureFile& file, const std::string& data)
{
    QImage whole, pieces;
    std::string wholeRefusal = "accepted", piecesRefusal = "accepted";
    try {
        whole = ReadBmp(data);
    } catch (const EInvalidGraphic& e) {
        wholeRefusal = e.Message();
    }
    try {
        pieces = ReadBmp(file);
    } catch (const EInvalidGraphic& e) {
        piecesRefusal = e.Message();
    }
    EXPECT_EQ(piecesRefusal, wholeRefusal);
    EXPECT_EQ(pieces, whole);
}

// From a file: rows a piece at a time (pictures of several pieces, bottom-up and
// top-down), and the whole file for RLE and for rows that start past the headers'
// first bytes.
TEST(BmpFile, ReadAPieceAtATimeAsFromItsBytes)
{
    TTempDir dir;
    std::vector<std::string> files;
    for (const TVariant& v : Variants())
        files.push_back(MakeVariant(v));
    auto rgb = [](int x, int y) { return std::uint32_t(x * 7 << 16 | y * 3 << 8 | (x ^ y)); };
    for (const bool topDown : {false, true})
        files.push_back(
            MakeBmp(InfoHeader(40, 1001, topDown ? -700 : 700, 24, kRgb) + Rows(1001, 700, 24, topDown, rgb), 40));
    const std::string gap(100000, '\x5A');
    files.push_back(MakeBmp(InfoHeader(40, kW, kH, 8, kRgb) + Palette(256, false) + gap +
                                Rows(kW, kH, 8, false, [](int x, int y) { return std::uint32_t(x + y); }),
                            40 + 1024 + gap.size()));
    files.push_back(MakeBmp(InfoHeader(40, 4, 2, 4, kRle4) + Palette(16, false) +
                                std::string("\x04\x12\x00\x00\x00\x03\x34\x50\x01\x60\x00\x01", 12),
                            40 + 64));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        auto reader = std::make_shared<TFileReader>();
        ASSERT_TRUE(reader->Open(dir.Write("p.bmp", files[i])));
        ExpectPiecesAsReadBmp(TPictureFile(std::move(reader)), files[i]);
    }
}

TEST(BmpDamaged, TruncationsAndByteFlipsNeverReadOutside)
{
    // Every prefix and many random corruptions of real files: each either decodes or
    // is refused; under the sanitizer build this also proves no read leaves the data.
    std::vector<std::string> seeds;
    for (const TVariant& v : Variants())
        seeds.push_back(MakeVariant(v));
    seeds.push_back(MakeBmp(InfoHeader(40, 4, 2, 4, kRle4) + Palette(16, false) +
                                std::string("\x04\x12\x00\x00\x00\x03\x34\x50\x01\x60\x00\x01", 12),
                            40 + 64));
    std::mt19937 random(12345);
    for (const std::string& seed : seeds)
        ReadDamagedCopies(
            seed, random, [](const std::string& data) { ReadBmp(data); }, 300, 3);
    // The row reader and the reader by pieces accept and refuse what the whole decode does.
    for (const std::string& seed : seeds)
        ReadDamagedCopies(seed, random, ExpectRowsAsReadBmp, 300, 3);
    for (const std::string& seed : seeds)
        ReadDamagedCopies(
            seed, random, [](const std::string& data) { ExpectPiecesAsReadBmp(TPictureFile(data), data); }, 300, 3);
}

}  // namespace

}  // namespace minateru
