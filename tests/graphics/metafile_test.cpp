// The WMF and EMF readers on metafiles the tests build: their pixel size, what they
// draw, and damaged files refused with the metafile message.
#include "graphics/emf_reader.h"
#include "graphics/wmf_reader.h"
#include "platform/core/errors.h"
#include "support/damaged_copies.h"
#include "support/little_endian.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace minateru {

namespace {

std::string WmfRecord(unsigned function, const std::vector<unsigned>& words)
{
    std::string r = Le32(std::uint32_t(3 + words.size())) + Le16(function);
    for (unsigned w : words)
        r += Le16(w);
    return r;
}

// A placeable WMF of width × height units at 96 units an inch, filled with a red
// rectangle without a border.
std::string Wmf(int width, int height, bool placeable = true)
{
    std::string records = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {unsigned(height), unsigned(width)}) +
                          WmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}) + WmfRecord(0x012D, {0}) +
                          WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1}) +
                          WmfRecord(0x041B, {unsigned(height), unsigned(width), 0, 0}) + WmfRecord(0, {});
    const std::string header = Le16(1) + Le16(9) + Le16(0x0300) + Le32(std::uint32_t(9 + records.size() / 2)) +
                               Le16(2) + Le32(8) + Le16(0);
    if (!placeable)
        return header + records;
    std::string p = Le32(0x9AC6CDD7) + Le16(0) + Le16(0) + Le16(0) + Le16(unsigned(width)) + Le16(unsigned(height)) +
                    Le16(96) + Le32(0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < p.size(); i += 2)
        sum ^= unsigned(static_cast<unsigned char>(p[i])) | unsigned(static_cast<unsigned char>(p[i + 1])) << 8;
    return p + Le16(sum) + header + records;
}

std::string EmfRecord(std::uint32_t type, const std::vector<std::uint32_t>& values)
{
    std::string r = Le32(type) + Le32(std::uint32_t(8 + 4 * values.size()));
    for (std::uint32_t v : values)
        r += Le32(v);
    return r;
}

// An EMF whose frame is width × height pixels at 96 dots an inch, with a blue
// rectangle over its left half.
std::string Emf(int width, int height)
{
    const std::uint32_t frameW = std::uint32_t(width * 2540 / 96);
    const std::uint32_t frameH = std::uint32_t(height * 2540 / 96);
    std::string records = EmfRecord(39, {1, 0, 0x00FF0000, 0}) + EmfRecord(37, {1}) +
                          EmfRecord(37, {0x80000008}) +  // NULL_PEN
                          EmfRecord(43, {0, 0, std::uint32_t(width / 2), std::uint32_t(height)}) +
                          EmfRecord(14, {0, 16, 20});
    std::string header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(std::uint32_t(width - 1)) +
                         Le32(std::uint32_t(height - 1)) + Le32(0) + Le32(0) + Le32(frameW) + Le32(frameH) +
                         Le32(0x464D4520) + Le32(0x10000) + Le32(0) + Le32(6) + Le16(2) + Le16(0) + Le32(0) +
                         Le32(0) + Le32(0) + Le32(1920) + Le32(1080) + Le32(508) + Le32(286);
    const std::uint32_t total = std::uint32_t(header.size() + records.size());
    header.replace(48, 4, Le32(total));
    return header + records;
}

TEST(Wmf, PlaceableSizeAndDrawing)
{
    const QImage image = ReadWmf(Wmf(40, 20));
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(39, 19), qRgb(255, 0, 0));  // a null pen: no border
}

TEST(Emf, FrameSizeAndDrawing)
{
    const QImage image = ReadEmf(Emf(40, 20));
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(35, 10)), 0);  // nothing drawn: the ground shows
}

void ExpectInvalid(const std::function<QImage(std::string_view)>& read, const std::string& data)
{
    try {
        read(data);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), Msg::InvalidMetafile);
    }
}

std::string With(const std::string& s, std::size_t at, const std::string& bytes)
{
    return s.substr(0, at) + bytes + s.substr(at + bytes.size());
}

TEST(MetafileDamaged, WmfRefused)
{
    const std::string good = Wmf(40, 20);
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not a metafile\n"},
        {"placeable header only", good.substr(0, 22)},
        {"record cut short", good.substr(0, good.size() - 8)},
        {"record of size 0", With(good, 22 + 18, Le32(0))},
        {"record past the end", With(good, 22 + 18, Le32(0x7FFFFFFF))},
        {"zero units an inch", With(good, 14, Le16(0))},
        {"bad header size", With(good, 22 + 2, Le16(7))},
        {"too large", With(With(good, 10, Le16(32000)), 14, Le16(1))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(ReadWmf, c.data);
    }
}

TEST(MetafileDamaged, EmfRefused)
{
    const std::string good = Emf(40, 20);
    struct TCase {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not a metafile, but long enough to hold a header of eighty-eight bytes, or nearly so.\n"},
        {"no signature", With(good, 40, "EMF ")},
        {"no end-of-file record", good.substr(0, good.size() - 20)},
        {"record cut short", good.substr(0, good.size() - 4)},
        {"record size not a multiple of 4", With(good, 88 + 4, Le32(23))},
        {"record past the end", With(good, 88 + 4, Le32(0x7FFFFFF0))},
        {"header record too small", With(good, 4, Le32(8))},
        {"too large", With(With(good, 32, Le32(0x7FFFFFFF)), 36, Le32(0x7FFFFFFF))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectInvalid(ReadEmf, c.data);
    }
}

TEST(MetafileDamaged, TruncationsAndByteFlipsNeverCrash)
{
    // Flips stay out of the size fields, or most of them would ask for a legitimately
    // huge picture and the test would measure rendering, not robustness.
    struct TSeed {
        std::function<QImage(std::string_view)> read;
        std::string data;
        std::size_t from;
    } seeds[] = {{ReadWmf, Wmf(16, 8), 22 + 18}, {ReadWmf, Wmf(16, 8, false), 18}, {ReadEmf, Emf(16, 8), 88}};
    std::mt19937 random(4242);
    for (const auto& [read, seed, from] : seeds)
        ReadDamagedCopies(seed, random, read, 200, 2, from);
}

}  // namespace

}  // namespace minateru
