// SPDX-License-Identifier: GPL-2.0-or-later
// A JPEG decoded in bands gives what its decode as a whole gives, byte for byte: for
// every sampling, colour space, odd size and restart interval, whole and as rows; a
// file whose markers cannot be trusted is decoded whole, with what that gives.
#include "graphics/jpeg/jpeg.h"

#include "graphics/jpeg/jpeg_band_plan.h"
#include "graphics/jpeg/jpeg_bands.h"
#include "graphics/rows/row_bands.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "support/jpeg_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace minateru {
namespace {

// What a decode gave: the picture (black where no row came) and the error it raised.
struct TDecoded {
    bool rows = true;  // a streamed decode had rows to hand on
    QImage image;
    std::string error;
};

TDecoded WholeDecode(const std::string& data)
{
    TJPEGImage jpeg;
    jpeg.LoadFromData(data);
    TDecoded decoded;
    try {
        (void)jpeg.FullImage();
    } catch (const EJPEG& e) {
        decoded.error = e.Message();
    }
    decoded.image = jpeg.FullImage();
    return decoded;
}

TDecoded StreamedDecode(const std::string& data)
{
    TJPEGImage jpeg;
    jpeg.LoadFromData(data);
    TDecoded decoded;
    std::unique_ptr<TForwardRows> rows = jpeg.Rows();
    if (!rows) {
        decoded.rows = false;
        return decoded;
    }
    decoded.image = QImage(rows->Width(), rows->Height(), QImage::Format_RGB32);
    decoded.image.fill(0xFF000000u);
    try {
        for (int y = 0; y < rows->Height(); ++y) {
            std::memcpy(decoded.image.scanLine(y), rows->Row(y), static_cast<std::size_t>(rows->Width()) * 4);
            rows->Release(y);
        }
    } catch (const EJPEG& e) {
        decoded.error = e.Message();
    }
    return decoded;
}

bool Cut(const std::string& data)
{
    TJPEGBandPlan plan;
    return PlanJPEGCuts(TPictureFile(data), &plan);
}

// The offset of the n-th restart marker of the scan data, npos when there is none.
std::size_t Marker(const std::string& jpeg, int n)
{
    std::size_t at = jpeg.find("\xFF\xDA");
    for (; at != std::string::npos; at += 2) {
        at = jpeg.find('\xFF', at + 1);
        if (at == std::string::npos || at + 1 >= jpeg.size())
            return std::string::npos;
        const auto code = static_cast<uint8_t>(jpeg[at + 1]);
        if (code >= 0xD0 && code <= 0xD7 && n-- == 0)
            return at;
    }
    return at;
}

std::string Edited(std::string jpeg, int marker, const std::function<void(std::string&, std::size_t)>& edit)
{
    const std::size_t at = Marker(jpeg, marker);
    if (at == std::string::npos)
        return {};
    edit(jpeg, at);
    return jpeg;
}

// Bytes of a restart interval's data replaced by others that hold no marker.
std::string DamagedInterval(std::string jpeg, int marker)
{
    const std::size_t at = Marker(jpeg, marker);
    const std::size_t next = Marker(jpeg, marker + 1);
    if (at == std::string::npos || next == std::string::npos || next - at < 12)
        return {};
    for (std::size_t i = at + 4; i + 4 < next; i += 3)
        if (jpeg[i] != '\xFF' && jpeg[i - 1] != '\xFF')
            jpeg[i] = static_cast<char>(jpeg[i] ^ 0x5A) == '\xFF' ? '\x11' : static_cast<char>(jpeg[i] ^ 0x5A);
    return jpeg;
}

struct TCase {
    const char* name;
    std::string data;
    bool cut;  // the file can be cut at its markers
};

class JPEGBands : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testpictures::HaveTool("/usr/bin/cjpeg"))
            GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    }
    void TearDown() override
    {
        SetRowThreads(0);
        SetJPEGBandRows(0);
    }

    std::string JPEG(const QImage& image, std::vector<std::string> options, bool gray = false)
    {
        const std::string path = testpictures::MakeJPEG(dir_, "p.jpg", image, std::move(options), gray);
        return path.empty() ? std::string() : ReadFileBytes(path);
    }

    std::vector<TCase> Cases()
    {
        // Odd sizes: rows and columns of MCUs that end part way.
        const QImage picture = testpictures::Noise(203, 301, 7);
        const std::string r1 = JPEG(picture, {"-restart", "1"});
        std::vector<TCase> cases = {
            {"4:2:0, a marker every row of MCUs", r1, true},
            {"4:2:0, a marker every MCU", JPEG(picture, {"-restart", "1B"}), true},
            {"4:2:0, every 5 MCUs: a cut every 5 rows", JPEG(picture, {"-restart", "5B"}), true},
            {"4:2:0, every 3 rows", JPEG(picture, {"-restart", "3", "-optimize"}), true},
            {"4:2:2", JPEG(picture, {"-sample", "2x1", "-restart", "1"}), true},
            {"4:4:0", JPEG(picture, {"-sample", "1x2", "-restart", "2"}), true},
            {"4:4:4", JPEG(picture, {"-sample", "1x1", "-restart", "1B"}), true},
            {"4:1:1", JPEG(picture, {"-sample", "4x1", "-restart", "1"}), true},
            {"grey, every 7 blocks", JPEG(picture, {"-restart", "7B"}, true), true},
            {"grey, every row", JPEG(testpictures::Gradient(97, 250), {"-restart", "1"}, true), true},
            {"CMYK", testpictures::CMYKJPEG(picture, 1), true},
            {"YCCK", testpictures::CMYKJPEG(picture, 2, true), true},
            // The last band one row high: the row the band above makes is all of it.
            {"4:2:0, a last row of MCUs one row high", JPEG(testpictures::Noise(203, 289, 3), {"-restart", "1"}),
             true},
            {"4:4:0, a last row of MCUs one row high",
             JPEG(testpictures::Noise(90, 273, 4), {"-sample", "1x2", "-restart", "1"}), true},
            {"wide and low", JPEG(testpictures::Noise(3001, 40, 2), {"-sample", "2x1", "-restart", "1"}), true},
            {"an interval longer than the picture", JPEG(picture, {"-restart", "40B"}), false},
            {"no markers", JPEG(picture, {}), false},
            {"progressive", JPEG(picture, {"-progressive", "-restart", "1"}), false},
            // Damage inside an interval stays there: the decoder begins the next afresh.
            {"an interval's data damaged", DamagedInterval(r1, 6), true},
            {"bytes before a marker", Edited(r1, 4, [](std::string& j, std::size_t at) { j.insert(at, "\x12\x34"); }),
             true},
            {"fill bytes before a marker", Edited(r1, 9, [](std::string& j, std::size_t at) { j.insert(at, "\xFF\xFF"); }),
             true},
            {"no end of image", r1.substr(0, r1.size() - 2), true},
            // Markers that cannot be trusted: the whole decode, and what it makes of them.
            {"a marker missing", Edited(r1, 5, [](std::string& j, std::size_t at) { j.erase(at, 2); }), false},
            {"a marker out of order", Edited(r1, 5, [](std::string& j, std::size_t at) { j[at + 1] = '\xD2'; }), false},
            {"a marker more before the end", Edited(r1, 0, [&](std::string& j, std::size_t) {
                 j.insert(j.size() - 2, "\xFF\xD2");
             }), false},
            {"another marker in the data", Edited(r1, 3, [](std::string& j, std::size_t at) { j[at + 1] = '\xC4'; }),
             false},
            {"cut short", r1.substr(0, r1.size() * 2 / 3), false},
        };
        std::string trailer = r1;
        if (testpictures::DuplicateFrameHeaderAtTheEnd(trailer))
            cases.push_back({"a frame header after the scan", trailer, false});
        return cases;
    }

    TTempDir dir_;
};

TEST_F(JPEGBands, TheWholeDecodeInBandsIsTheDecodeOfTheWholeFile)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        EXPECT_EQ(Cut(c.data), c.cut);
        SetRowThreads(1);
        const TDecoded whole = WholeDecode(c.data);
        for (int bandRows : {1, 40}) {
            SCOPED_TRACE(bandRows);
            SetRowThreads(4);
            SetJPEGBandRows(bandRows);
            const TDecoded bands = WholeDecode(c.data);
            EXPECT_EQ(bands.error, whole.error);
            EXPECT_TRUE(bands.image == whole.image);
        }
    }
}

TEST_F(JPEGBands, TheRowsInBandsAreTheRowsOfTheWholeDecode)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.empty());
        SetRowThreads(1);
        const TDecoded whole = WholeDecode(c.data);
        const TDecoded single = StreamedDecode(c.data);
        SetRowThreads(3);
        SetJPEGBandRows(1);
        const TDecoded bands = StreamedDecode(c.data);
        EXPECT_EQ(bands.rows, single.rows);
        if (!bands.rows)
            continue;
        EXPECT_EQ(bands.error, whole.error);
        EXPECT_TRUE(bands.image == whole.image);
    }
}

// As the resampler reads: row y, then row y − 1 again, both held together; the row
// above a band's first stays valid after the band above has gone to the next band.
TEST_F(JPEGBands, RowsAskedForInPairsAreTheRowsOfTheWholeDecode)
{
    for (const char* sampling : {"2x2", "2x1"}) {
        SCOPED_TRACE(sampling);
        const std::string data = JPEG(testpictures::Noise(120, 700, 5), {"-sample", sampling, "-restart", "1"});
        ASSERT_TRUE(Cut(data));
        SetRowThreads(1);
        const QImage whole = WholeDecode(data).image;
        SetRowThreads(3);
        SetJPEGBandRows(16);
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        std::unique_ptr<TForwardRows> rows = jpeg.Rows();
        ASSERT_NE(rows, nullptr);
        const std::size_t bytes = static_cast<std::size_t>(rows->Width()) * 4;
        int wrong = 0;
        for (int y = 1; y < rows->Height(); ++y) {
            const TPixel* below = rows->Row(y);
            const TPixel* above = rows->Row(y - 1);
            // The decoders run on meanwhile: give the band above time to be overwritten.
            if (y % 16 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            wrong += std::memcmp(above, whole.constScanLine(y - 1), bytes) != 0;
            wrong += std::memcmp(below, whole.constScanLine(y), bytes) != 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(JPEGBands, AReaderThatStopsEarlyStopsTheBands)
{
    const std::string data = JPEG(testpictures::Noise(64, 2000, 1), {"-restart", "1"});
    ASSERT_TRUE(Cut(data));
    SetRowThreads(4);
    SetJPEGBandRows(16);
    for (int read : {0, 1, 70, 1999}) {
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        std::unique_ptr<TForwardRows> rows = jpeg.Rows();
        ASSERT_NE(rows, nullptr);
        for (int y = 0; y < read; ++y) {
            (void)rows->Row(y);
            rows->Release(y);
        }
        rows.reset();  // returns: the bands waiting for a slot are told to stop
    }
}

}  // namespace
}  // namespace minateru
