// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG's rows as libpng makes them, for the styles that read each row once: the
// rows of the whole decode, for every kind of pixel; none where they cannot come in
// order; a damaged stream raising as the whole decode does; and a preview reduced
// from them without the whole decode.
#include "graphics/readers/png_reader.h"
#include "graphics/stretch/stretch.h"
#include "platform/core/errors.h"
#include "support/kind_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace minateru {

using namespace kindfiles;

namespace {

std::unique_ptr<TPNGImage> Loaded(const std::string& file)
{
    auto png = std::make_unique<TPNGImage>();
    png->Load(TPictureFile(file));
    return png;
}

QImage Varied(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF, (x + 2 * y) % 256));
    return image.convertToFormat(format);
}

TEST(PngRows, AreTheRowsOfTheWholeDecode)
{
    const struct {
        const char* name;
        QImage::Format format;
    } kinds[] = {
        {"RGBA", QImage::Format_ARGB32},         {"RGB", QImage::Format_RGB32},
        {"palette", QImage::Format_Indexed8},    {"grey", QImage::Format_Grayscale8},
        {"grey16", QImage::Format_Grayscale16}, {"RGBA64", QImage::Format_RGBA64},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = Png(Varied(37, 23, kind.format));
        const QImage whole = Loaded(file)->FullImage();
        const std::unique_ptr<TPNGImage> png = Loaded(file);
        std::unique_ptr<TForwardRows> rows = png->Rows();
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->Width(), 37);
        ASSERT_EQ(rows->Height(), 23);
        for (int y = 0; y < 23; ++y) {
            const uint32_t* row = rows->Row(y);
            // The row before stays where it was until the next is asked for.
            if (y > 0) {
                EXPECT_EQ(std::memcmp(rows->Row(y - 1), whole.constScanLine(y - 1), 37 * 4), 0) << y - 1;
            }
            EXPECT_EQ(std::memcmp(row, whole.constScanLine(y), 37 * 4), 0) << y;
        }
    }
}

TEST(PngRows, NoneWhereTheyCannotComeInOrder)
{
    const QImage picture = Varied(16, 12, QImage::Format_ARGB32);
    const std::unique_ptr<TPNGImage> interlaced = Loaded(InterlacedPng(picture));
    EXPECT_EQ(interlaced->Rows(), nullptr);
    EXPECT_TRUE(interlaced->FullImage() == Loaded(Png(picture))->FullImage());
    EXPECT_EQ(Loaded(WithPngChunk(Png(picture), "eXIf", ExifBlock(6)))->Rows(), nullptr);
    const std::unique_ptr<TPNGImage> decoded = Loaded(Png(picture));
    (void)decoded->FullImage();
    EXPECT_EQ(decoded->Rows(), nullptr) << "the whole decode is kept and shared";
}

TEST(PngRows, ADamagedStreamRaisesAsTheWholeDecodeDoes)
{
    const std::string file = WithDamagedStream(Png(Varied(200, 150, QImage::Format_RGB32)));
    EXPECT_THROW((void)Loaded(file)->FullImage(), EInvalidGraphic);
    const std::unique_ptr<TPNGImage> png = Loaded(file);
    std::unique_ptr<TForwardRows> rows = png->Rows();
    ASSERT_NE(rows, nullptr);
    EXPECT_THROW(
        {
            for (int y = 0; y < rows->Height(); ++y)
                (void)rows->Row(y);
        },
        EInvalidGraphic);
}

TEST(PngRows, PreviewIsReducedFromTheRowsWithoutTheWholeDecode)
{
    const std::string file = Png(Varied(400, 300, QImage::Format_ARGB32));
    const QImage whole = Loaded(file)->FullImage();
    const std::unique_ptr<TPNGImage> png = Loaded(file);
    const QImage preview = png->PreviewImage(90, 70);
    EXPECT_TRUE(preview == AreaAverageStretch(whole, 100, 75, QImage::Format_RGB32)) << "a quarter each way";
    EXPECT_NE(png->Rows(), nullptr) << "no whole decode made";
    EXPECT_EQ(png->PreviewImage(60, 40).constBits(), preview.constBits()) << "the kept one suffices";
    // Asked for more than half the picture: the whole decode.
    EXPECT_TRUE(png->PreviewImage(300, 200) == whole);
    EXPECT_EQ(png->Rows(), nullptr);
}

}  // namespace

}  // namespace minateru
