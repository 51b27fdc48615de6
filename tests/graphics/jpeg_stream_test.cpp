// SPDX-License-Identifier: GPL-2.0-or-later
// A JPEG picture's rows as they decode: the rows of the whole decode in every kind of
// file, through a ring that wraps many times; a reader that stops early stops the
// decoder; and the whole decode is used where the rows cannot be.
#include "graphics/jpeg/jpeg.h"

#include "graphics/display/display.h"
#include "graphics/jpeg/jpeg_stream.h"
#include "platform/files/files.h"
#include "support/jpeg_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace minateru {
namespace {

std::string JPEG(const TTempDir& dir, const QImage& image, std::vector<std::string> options, bool gray = false)
{
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", image, std::move(options), gray);
    return path.empty() ? std::string() : ReadFileBytes(path);
}

TEST(JPEGRows, AreTheRowsOfTheWholeDecode)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    // Tall and narrow: the ring holds 64 rows, so it wraps many times.
    const QImage picture = testpictures::Noise(37, 1001, 5);
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"baseline", JPEG(dir, picture, {})},
        {"progressive", JPEG(dir, picture, {"-progressive"})},
        {"gray", JPEG(dir, picture, {}, true)},
        {"cmyk", testpictures::CMYKJPEG(picture)},
        {"wide", JPEG(dir, testpictures::Noise(3001, 40, 2), {"-sample", "2x1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        TJPEGImage streamed;
        streamed.LoadFromData(c.data);
        std::unique_ptr<TForwardRows> rows = streamed.Rows();
        ASSERT_NE(rows, nullptr);
        TJPEGImage whole;
        whole.LoadFromData(c.data);
        const QImage& image = whole.FullImage();
        ASSERT_EQ(rows->Width(), image.width());
        ASSERT_EQ(rows->Height(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            ASSERT_EQ(std::memcmp(rows->Row(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4), 0)
                << "row " << y;
            rows->Release(y);
        }
    }
}

TEST(JPEGRows, AReaderThatStopsEarlyStopsTheDecoder)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string data = JPEG(dir, testpictures::Noise(64, 2000, 1), {});
    for (int read : {0, 1, 70, 1999}) {
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        std::unique_ptr<TForwardRows> rows = jpeg.Rows();
        ASSERT_NE(rows, nullptr);
        for (int y = 0; y < read; ++y) {
            (void)rows->Row(y);
            rows->Release(y);
        }
        rows.reset();  // returns: the decoder waiting for room is told to stop
    }
}

TEST(JPEGRows, TheWholeDecodeWhereRowsCannotServe)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string data = JPEG(dir, testpictures::Gradient(40, 30), {});
    {
        // Decoded already: the kept decode serves.
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        (void)jpeg.FullImage();
        EXPECT_EQ(jpeg.Rows(), nullptr);
    }
    {
        // Markers after the data could still be fatal at the end.
        std::string trailer = data;
        ASSERT_TRUE(testpictures::DuplicateFrameHeaderAtTheEnd(trailer));
        TJPEGImage jpeg;
        jpeg.LoadFromData(trailer);
        EXPECT_EQ(jpeg.Rows(), nullptr);
    }
    {
        // An error before the first row: the whole decode meets it and raises.
        std::string broken = JPEG(dir, testpictures::Gradient(40, 30), {"-progressive"});
        ASSERT_TRUE(testpictures::BreakSecondScan(broken));
        TJPEGImage jpeg;
        jpeg.LoadFromData(broken);
        EXPECT_EQ(jpeg.Rows(), nullptr);
    }
    {
        // A display of 8 bits quantises the whole picture at once.
        SetDisplayDepthOverride(8);
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        EXPECT_EQ(jpeg.Rows(), nullptr);
        SetDisplayDepthOverride(0);
    }
}

}  // namespace
}  // namespace minateru
