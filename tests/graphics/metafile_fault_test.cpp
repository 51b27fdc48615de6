// SPDX-License-Identifier: GPL-2.0-or-later
// Metafiles found by fuzzing that misled the rendering libraries: a huge allocation
// from the largest-record field, a description read outside the file, a crash in text.
#include "graphics/metafile/emf_reader.h"
#include "graphics/metafile/wmf_reader.h"
#include "platform/core/errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {
std::string Data(const char* name) { return ReadFileBytes(TestDataDir() + "/" + name); }

void PutU32(std::string& data, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>(value >> (8 * i));
}
}  // namespace

// The largest-record field is only a hint; a wrong one must neither exhaust memory
// nor change the picture.
TEST(WmfFault, LargestRecordFieldIsNotTrusted)
{
    const std::string good = Data("placeable.wmf");
    const QImage expected = ReadWmf(good);
    for (std::uint32_t field : {0u, 1u, 0x45696E75u, 0xFFFFFFFFu}) {
        std::string file = good;
        PutU32(file, 22 + 12, field);
        EXPECT_EQ(ReadWmf(file), expected) << field;
    }
    try {
        (void)ReadWmf(Data("wmf-huge-max-record.wmf"));
    } catch (const EInvalidGraphic&) {
    }
}

TEST(EmfFault, DescriptionMustLieInsideTheHeader)
{
    const std::string good = Data("small.emf");
    const QImage expected = ReadEmf(good);

    // An empty description may point anywhere: nothing is read from it.
    std::string emptyPastEnd = good;
    PutU32(emptyPastEnd, 64, std::uint32_t(good.size()));
    EXPECT_EQ(ReadEmf(emptyPastEnd), expected);
    EXPECT_NO_THROW((void)ReadEmf(Data("emf-description-past-header.emf")));

    struct {
        std::uint32_t chars, offset;
    } bad[] = {{4, std::uint32_t(good.size())}, {4, 0}, {4, 84}, {0x80000000u, 88}, {1, 0xFFFFFFFFu}};
    for (const auto& c : bad) {
        std::string file = good;
        PutU32(file, 60, c.chars);
        PutU32(file, 64, c.offset);
        EXPECT_THROW((void)ReadEmf(file), EInvalidGraphic) << c.chars << " at " << c.offset;
    }
}

// libwmf crashes drawing this text; the program must get an invalid picture instead.
TEST(WmfFault, CrashInsideTheLibraryIsAnInvalidPicture)
{
    EXPECT_THROW((void)ReadWmf(Data("wmf-text-stretched-mapping.wmf")), EInvalidGraphic);
    EXPECT_FALSE(ReadWmf(Data("placeable.wmf")).isNull());
}

}  // namespace minateru
