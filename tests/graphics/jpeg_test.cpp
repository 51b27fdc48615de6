// SPDX-License-Identifier: GPL-2.0-or-later
// The JPEG picture: header-only load, the full decode on first use, grayscale and
// progressive files, previews at reduced scale, and damaged files raising EJPEG.
#include "graphics/jpeg/jpeg.h"

#include "graphics/display/display.h"
#include "graphics/jpeg/jpeg_limits.h"
#include "platform/core/errors.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include <jpeglib.h>
#include <jerror.h>

namespace minateru {

using namespace testpictures;

namespace {

// Mean absolute difference per channel between two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    // The loops run over a's size, so b must be at least as large. An empty a would divide 0 by 0
    // and give NaN, which fails the callers' less-than check.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel off by 3 in red, 0 in green and 6 in blue adds 9 here, which the divisor of
            // 3 per pixel turns into a mean of 3.
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

struct JPEGCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<std::string> options;
    // Makes the encoder write grayscale and also turns the expected picture gray, so both sides of
    // the comparison change together.
    bool gray;
};

class JPEGFiles : public ::testing::TestWithParam<JPEGCase> {};

TEST_P(JPEGFiles, DecodesToTheOriginalPicture)
{
    TTempDir dir;
    // Neither side is a multiple of 8, so the last blocks of each row and column are only partly
    // used and the decoder has to crop them.
    const QImage source = Gradient(123, 77);
    const std::string path = MakeJPEG(dir, "p.jpg", source, GetParam().options, GetParam().gray);
    ASSERT_FALSE(path.empty());

    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    EXPECT_EQ(jpeg.Width(), 123);
    EXPECT_EQ(jpeg.Height(), 77);
    const QImage& image = jpeg.FullImage();
    ASSERT_EQ(image.size(), QSize(123, 77));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    QImage expected = source;
    if (GetParam().gray)
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                // A gray JPEG decodes to three equal channels, so the expected pixel repeats one
                // luma value: pure red (255, 0, 0) becomes (87, 87, 87).
                const int g = qGray(source.pixel(x, y));
                expected.setPixel(x, y, qRgb(g, g, g));
            }
    // JPEG is lossy, so the pictures can't be equal. The bound is an average of 4 levels out of
    // 255 over the whole picture, and single pixels may differ by more.
    EXPECT_LT(MeanDifference(image, expected), 4.0);
    // The padding byte of every pixel is opaque, as RGB32 requires.
    EXPECT_EQ(image.pixel(5, 5) >> 24, 0xFFu);
    // Decoded once and kept.
    EXPECT_EQ(&jpeg.FullImage(), &image);
    EXPECT_EQ(jpeg.FullImage().constBits(), image.constBits());
}

INSTANTIATE_TEST_SUITE_P(Kinds, JPEGFiles,
                         ::testing::Values(JPEGCase{"baseline", {}, false},
                                           JPEGCase{"progressive", {"-progressive"}, false},
                                           JPEGCase{"grayscale", {}, true},
                                           JPEGCase{"optimized", {"-optimize", "-sample", "1x1"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JPEGImage, EmptyDataIsAnEmptyPicture)
{
    // Empty data is a valid picture of no size and raises nothing, unlike data that is present but
    // isn't a JPEG.
    TJPEGImage jpeg;
    jpeg.LoadFromData("");
    EXPECT_EQ(jpeg.Width(), 0);
    EXPECT_EQ(jpeg.Height(), 0);
    EXPECT_TRUE(jpeg.Empty());
    EXPECT_TRUE(jpeg.FullImage().isNull());
}

TEST(JPEGImage, DamagedHeaderRaisesTheDecoderError)
{
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromData("not a jpeg file at all");
        FAIL() << "no error";
    } catch (const EJPEG& e) {
        // The number is libjpeg's own message code for "Not a JPEG file".
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_NO_SOI));
    }
}

// A header that declares more than any reader allows is refused at load, before
// anything of its size is allocated; the largest allowed size loads.
TEST(JPEGImage, PictureSizeBeyondTheLimitIsRefusedAtLoad)
{
    // 659 bytes that declare 32000 x 32000, which took 4 GB to decode.
    try {
        TJPEGImage kept;
        kept.LoadFromData(ReadFileBytes(TestDataDir() + "/jpeg-declares-32000-square.jpg"));
        // Records the failure without leaving the test, so the patched headers below are still
        // tried.
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_IMAGE_TOO_BIG));
    }

    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(16, 16));
    ASSERT_FALSE(path.empty());
    const std::string good = ReadFileBytes(path);
    const std::size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    struct {
        int width, height;
        // The sizes probe two separate limits. 32768 x 1 has few pixels but too long a side. 32000
        // x 32000 has shorter sides than the allowed 32767 but about a thousand million pixels.
        // 32767 x 8192 is accepted with 268,427,264 pixels, just under 2^28.
        bool allowed;
    } cases[] = {{32000, 32000, false}, {32768, 1, false}, {65535, 65535, false}, {32767, 8192, true}};
    for (const auto& c : cases) {
        std::string data = good;
        // After the marker come two length bytes and one precision byte, so the height starts at
        // offset 5 and the width at 7, both high byte first. A height of 8192 is written as 0x20,
        // 0x00.
        data[sof + 5] = char(c.height >> 8);
        data[sof + 6] = char(c.height & 0xFF);
        data[sof + 7] = char(c.width >> 8);
        data[sof + 8] = char(c.width & 0xFF);
        TJPEGImage jpeg;
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Only the load is tried here: the scan data still belongs to the 16 x 16 picture, and a
        // full decode would allocate about 1 GB.
        if (c.allowed) {
            jpeg.LoadFromData(data);
            EXPECT_EQ(jpeg.Width(), c.width);
            continue;
        }
        try {
            jpeg.LoadFromData(data);
            ADD_FAILURE() << "loaded";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_IMAGE_TOO_BIG));
        }
    }
}

// A progressive file whose last scan is repeated: up to the bound it decodes, past
// it the decode stops as damaged instead of walking the picture once a scan.
TEST(JPEGImage, ScansPastTheBoundAreDamaged)
{
    // A 1024 x 1024 picture of 200 scans, most of them empty.
    TJPEGImage kept;
    // The load stays outside the try block because it has to succeed: the number of scans is only
    // found out while decoding.
    kept.LoadFromData(ReadFileBytes(TestDataDir() + "/jpeg-200-empty-scans.jpg"));
    try {
        (void)kept.FullImage();
        ADD_FAILURE() << "decoded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_BAD_PROGRESSION));
    }

    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(32, 32), {"-progressive"});
    ASSERT_FALSE(path.empty());
    const std::string good = ReadFileBytes(path);
    // Inside compressed data an 0xFF byte is followed by a zero or a restart marker, so this pair
    // can only be a real start of scan there.
    const std::size_t last = good.rfind("\xFF\xDA");
    ASSERT_NE(last, std::string::npos);
    // The slices below drop exactly two bytes as the end marker, so the file must end with it.
    ASSERT_EQ(good.substr(good.size() - 2), "\xFF\xD9");
    const std::string scan = good.substr(last, good.size() - 2 - last);
    int scans = 0;
    for (std::size_t at = good.find("\xFF\xDA"); at != std::string::npos; at = good.find("\xFF\xDA", at + 2))
        ++scans;
    // The first total is the bound itself, reached by adding copies. A file already past it could
    // not be brought down to that count.
    ASSERT_LT(scans, kMaxJPEGScans);
    for (const int total : {kMaxJPEGScans, kMaxJPEGScans + 1, 10000}) {
        std::string data = good.substr(0, good.size() - 2);
        // Adds total minus scans copies of the last scan: a file of 10 scans brought to 50 gets 40
        // more. The end marker cut off above then goes back on.
        for (int i = scans; i < total; ++i)
            data += scan;
        data += "\xFF\xD9";
        SCOPED_TRACE(total);
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        if (total <= kMaxJPEGScans) {
            EXPECT_EQ(jpeg.FullImage().size(), QSize(32, 32));
            continue;
        }
        try {
            (void)jpeg.FullImage();
            ADD_FAILURE() << "decoded";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_BAD_PROGRESSION));
        }
        // A new object, because the one above has already raised its error. The reduced decode has
        // to stop at the same bound as the full one.
        TJPEGImage preview;
        preview.LoadFromData(data);
        EXPECT_THROW((void)preview.PreviewImage(4, 4), EJPEG);
    }
}

TEST(JPEGImage, MissingFileRaisesOpenError)
{
    TTempDir dir;
    TJPEGImage jpeg;
    const std::string path = dir.File("none.jpg");
    try {
        jpeg.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " を開けません");
    }
}

TEST(JPEGImage, DamagedHuffmanTableFailsAtLoad)
{
    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(64, 64));
    ASSERT_FALSE(path.empty());
    std::string data = ReadFileBytes(path);
    const std::size_t dht = data.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    // The byte after the marker and its length holds the class in the high half and the table
    // number in the low half. 0x7F means class 7, while only 0 and 1 exist. Tables before the
    // first scan are read with the header, so the load itself fails.
    data[dht + 4] = 0x7F;  // an impossible table class
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromData(data), EJPEG);
}

TEST(JPEGImage, DamagedScanRaisesOnceAndKeepsTheDecodedPart)
{
    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(64, 64), {"-progressive"});
    ASSERT_FALSE(path.empty());
    std::string data = ReadFileBytes(path);
    ASSERT_TRUE(BreakSecondScan(data));
    TJPEGImage jpeg;
    // The damage lies beyond the first scan's header, so the load succeeds and the size is known
    // before the decode fails.
    jpeg.LoadFromData(data);
    EXPECT_EQ(jpeg.Width(), 64);
    try {
        (void)jpeg.FullImage();
        FAIL() << "no error";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JERR_BAD_PROGRESSION));
    }
    // The second call no longer raises: it returns what the failed decode left, at full size.
    EXPECT_EQ(jpeg.FullImage().size(), QSize(64, 64));
    // Rows the decoder never wrote are opaque black.
    EXPECT_EQ(jpeg.FullImage().pixel(3, 63), 0xFF000000u);
}

TEST(JPEGImage, TruncatedDataDecodesWithoutError)
{
    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(64, 64));
    ASSERT_FALSE(path.empty());
    std::string data = ReadFileBytes(path);
    // Multiplying before dividing keeps the fraction: 3000 bytes become 2000. The headers must fit
    // in what is left, since the load below has to succeed.
    data.resize(data.size() * 2 / 3);
    TJPEGImage jpeg;
    jpeg.LoadFromData(data);
    // A premature end is only a warning: the picture comes out, its lost part gray.
    const QImage& image = jpeg.FullImage();
    EXPECT_EQ(image.size(), QSize(64, 64));
}

TEST(JPEGImage, PreviewUsesAReducedDecodeNoSmallerThanAsked)
{
    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Gradient(400, 300));
    ASSERT_FALSE(path.empty());
    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    // At an eighth the picture would be about 50 x 38, too small for 90 x 70, so a quarter is the
    // smallest scale that covers the request. The result keeps that size and isn't fitted to the
    // one asked for.
    const QImage quarter = jpeg.PreviewImage(90, 70);
    EXPECT_EQ(quarter.size(), QSize(100, 75));
    // One pixel wider than the quarter's 100, which is enough to move up to half scale.
    const QImage half = jpeg.PreviewImage(101, 70);
    EXPECT_EQ(half.size(), QSize(200, 150));
    // Half scale gives 200 x 150, short on both sides, so the full picture is returned.
    EXPECT_EQ(jpeg.PreviewImage(300, 300).size(), QSize(400, 300));
}

TEST(JPEGImage, EightBitDisplayQuantisesTo236Colours)
{
    TTempDir dir;
    const std::string path = MakeJPEG(dir, "p.jpg", Noise(64, 64, 7));
    ASSERT_FALSE(path.empty());
    // Set before FullImage, because the depth matters when the pixels are decoded, and reset
    // before the checks so that later tests see the real display again.
    SetDisplayDepthOverride(8);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    const QImage image = jpeg.FullImage();
    SetDisplayDepthOverride(0);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 236u);
    // The lower bound catches a decode that collapses the noise to a handful of colours, which the
    // upper bound alone would accept.
    EXPECT_GT(colours.size(), 100u);
}

// What a picture gives when it is used: the load's refusal, or its rows as they
// decode, its full decode (twice) and its preview, each with its error.
struct TUse {
    std::string load, rows, full, fullAgain, preview;
    std::vector<uint32_t> rowPixels;
    QImage fullImage, fullAgainImage, previewImage;
    bool operator==(const TUse&) const = default;
};

std::string Attempt(const std::function<void()>& use)
{
    try {
        use();
        return "ok";
    } catch (const Exception& e) {
        return e.Message();
    }
}

TUse Use(const std::function<void(TJPEGImage&)>& load)
{
    TUse u;
    TJPEGImage jpeg;
    u.load = Attempt([&] { load(jpeg); });
    if (u.load != "ok")
        return u;
    u.rows = Attempt([&] {
        std::unique_ptr<TForwardRows> rows = jpeg.Rows();
        if (!rows) {
            u.rows = "whole";
            return;
        }
        for (int y = 0; y < rows->Height(); ++y) {
            const uint32_t* row = rows->Row(y);
            u.rowPixels.insert(u.rowPixels.end(), row, row + rows->Width());
            rows->Release(y);
        }
    });
    u.full = Attempt([&] { u.fullImage = jpeg.FullImage(); });
    u.fullAgain = Attempt([&] { u.fullAgainImage = jpeg.FullImage(); });
    TJPEGImage preview;
    load(preview);
    u.preview = Attempt([&] { u.previewImage = preview.PreviewImage(jpeg.Width() / 8, jpeg.Height() / 8); });
    return u;
}

// A file is read a piece at a time as the decoder asks for it: whatever its bytes,
// it gives what the same bytes in memory give, pieces cut anywhere (inside a marker,
// a segment skipped past the end, trailing bytes, a damaged scan) included.
TEST(JPEGImage, FromAFileAsFromItsBytes)
{
    TTempDir dir;
    const std::string baseline = ReadFileBytes(MakeJPEG(dir, "b.jpg", Noise(500, 300, 3)));
    std::string progressive = ReadFileBytes(MakeJPEG(dir, "p.jpg", Noise(500, 300, 4), {"-progressive"}));
    ASSERT_GT(baseline.size(), 150000u);
    ASSERT_GT(progressive.size(), 150000u);
    std::string broken = progressive;
    ASSERT_TRUE(BreakSecondScan(broken));
    // Application segments of 64 KiB each before the frame, skipped by the decoder.
    std::string segments;
    for (int i = 0; i < 5; ++i)
        segments += std::string("\xFF\xE1\xFF\xFF", 4) + std::string(0xFFFD, char('a' + i));
    struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"baseline", baseline},
        {"progressive", progressive},
        {"damaged scan", broken},
        {"cut at 64 KiB", baseline.substr(0, 65536)},
        {"cut a byte later", baseline.substr(0, 65537)},
        {"cut in the second third", progressive.substr(0, progressive.size() * 2 / 3)},
        {"segments before the frame", baseline.substr(0, 2) + segments + baseline.substr(2)},
        {"segment past the end", baseline.substr(0, 2) + std::string("\xFF\xE1\xFF\xFF", 4) + std::string(900, 'x')},
        {"bytes after the end", baseline + std::string(70000, '\x11')},
        {"a table after the scan",
         baseline.substr(0, baseline.size() - 2) + std::string("\xFF\xC4\x00\x02\xFF\xD9", 6)},
        {"header only", baseline.substr(0, baseline.find("\xFF\xDA") + 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("c.jpg", c.data);
        const TUse fromFile = Use([&](TJPEGImage& jpeg) { jpeg.LoadFromFile(path); });
        const TUse fromBytes = Use([&](TJPEGImage& jpeg) { jpeg.LoadFromData(c.data); });
        EXPECT_EQ(fromFile.load, fromBytes.load);
        EXPECT_EQ(fromFile.rows, fromBytes.rows);
        EXPECT_EQ(fromFile.full, fromBytes.full);
        EXPECT_EQ(fromFile.fullAgain, fromBytes.fullAgain);
        EXPECT_EQ(fromFile.preview, fromBytes.preview);
        EXPECT_TRUE(fromFile == fromBytes);
    }
}

}  // namespace

}  // namespace minateru
