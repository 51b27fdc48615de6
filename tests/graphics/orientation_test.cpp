// SPDX-License-Identifier: GPL-2.0-or-later
// EXIF orientation: each of the eight turned upright in every kind that carries it,
// the upright size, the tag read in either byte order, and a JPEG without the tag
// (or with the upright one) keeping the decoder's own bytes.
#include "graphics/jpeg/jpeg.h"
#include "graphics/readers/picture.h"
#include "graphics/picture/orientation.h"
#include "support/kind_files.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <functional>

namespace minateru {

using namespace kindfiles;

namespace {

// A scene of six blocks of 8 × 8 in six colours, two rows of three, so every turn
// and mirror moves some block somewhere else.
QImage Blocks()
{
    static const QRgb colours[6] = {qRgb(230, 30, 30),  qRgb(30, 200, 30),  qRgb(30, 30, 230),
                                    qRgb(230, 230, 30), qRgb(30, 230, 230), qRgb(230, 30, 230)};
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, colours[(y / 8) * 3 + x / 8]);
    return image;
}

// Each block's centre within tolerance: lossy kinds blur the blocks' edges only.
void ExpectBlocks(const QImage& got, const QImage& want, int tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (int y = 4; y < want.height(); y += 8)
        for (int x = 4; x < want.width(); x += 8) {
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            EXPECT_NEAR(qRed(g), qRed(w), tolerance) << x << "," << y;
            EXPECT_NEAR(qGreen(g), qGreen(w), tolerance) << x << "," << y;
            EXPECT_NEAR(qBlue(g), qBlue(w), tolerance) << x << "," << y;
        }
}

std::string Jpeg(const QImage& image)
{
    return Encoded(image, "JPEG", 95);
}

struct TKind {
    const char* extension;
    // The stored picture's file, marked with the orientation.
    std::function<std::string(const QImage& stored, int orientation)> make;
    int tolerance;  // at the blocks' centres
};

const TKind kKinds[] = {
    {"jpg", [](const QImage& s, int o) { return WithJpegExif(Jpeg(s), o); }, 12},
    {"jpeg", [](const QImage& s, int o) { return WithJpegExif(Jpeg(s), o, true); }, 12},
    {"png", [](const QImage& s, int o) { return WithPngChunk(Png(s), "eXIf", ExifBlock(o)); }, 0},
    {"webp", [](const QImage& s, int o) { return WithWebpExif(Webp(s), o, s.width(), s.height(), false); }, 0},
    {"tif", [](const QImage& s, int o) { return Tiff(s, o); }, 0},
    {"tiff", [](const QImage& s, int o) { return Tiff(s, o, true); }, 0},
    // HEIF turns by its own transformations (libheif applies them), not by EXIF.
    {"heic", [](const QImage& s, int o) { return Heif(s, heif_compression_HEVC, o); }, 12},
    {"avif", [](const QImage& s, int o) { return Heif(s, heif_compression_AV1, o); }, 12},
};

TEST(Orientation, EachOfTheEightIsShownUpright)
{
    const QImage scene = Blocks();
    for (const TKind& kind : kKinds)
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(kind.extension) + " orientation " + std::to_string(orientation));
            const std::string file = kind.make(StoredFor(scene, orientation), orientation);
            ASSERT_FALSE(file.empty());
            TPicture picture;
            picture.LoadFromData(std::string("p.") + kind.extension, file);
            EXPECT_EQ(picture.Width(), 24);
            EXPECT_EQ(picture.Height(), 16);
            ExpectBlocks(picture.Graphic()->FullImage(), scene, kind.tolerance);
            if (kind.tolerance == 0) {
                EXPECT_TRUE(picture.Graphic()->FullImage() == scene);
            }
            // The preview's image is upright too, at any size asked.
            ExpectBlocks(picture.Graphic()->PreviewImage(12, 8).scaled(24, 16), scene, 40);
        }
}

TEST(Orientation, TagReadInEitherByteOrderAndOnlyWhenSound)
{
    EXPECT_EQ(TiffOrientation(ExifBlock(6)), 6);
    EXPECT_EQ(TiffOrientation(ExifBlock(8, true)), 8);
    EXPECT_EQ(TiffOrientation(std::string("Exif\0\0", 6) + ExifBlock(3)), 3);
    for (const std::string& unsound :
         {ExifBlock(0), ExifBlock(9), ExifBlock(6).substr(0, 20), std::string("II"), std::string()})
        EXPECT_EQ(TiffOrientation(unsound), kUpright);
    const std::string jpeg = Jpeg(Blocks());
    EXPECT_EQ(JpegOrientation(WithJpegExif(jpeg, 5)), 5);
    EXPECT_EQ(JpegOrientation(jpeg), kUpright);
}

// The decoder's own full-size decode (float IDCT, block smoothing, BGRX), as the
// JPEG picture has always given it.
QImage LibjpegDecode(const std::string& data)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_block_smoothing = TRUE;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

TEST(Orientation, JpegWithoutATurnKeepsTheDecodersBytes)
{
    TTempDir dir;
    const QImage source = testpictures::Gradient(123, 77);
    const std::vector<std::string> options[] = {{}, {"-progressive"}, {"-optimize", "-sample", "1x1"}};
    for (const std::vector<std::string>& o : options) {
        const std::string plain = ReadFileBytes(testpictures::MakeJPEG(dir, "p.jpg", source, o));
        ASSERT_FALSE(plain.empty());
        const QImage expected = LibjpegDecode(plain);
        for (const std::string& file : {plain, WithJpegExif(plain, 1)}) {
            TJPEGImage jpeg;
            jpeg.LoadFromData(file);
            EXPECT_EQ(jpeg.Width(), 123);
            EXPECT_EQ(jpeg.Height(), 77);
            // Streamed as before: the rows need no turn.
            EXPECT_NE(jpeg.Rows(), nullptr);
            EXPECT_TRUE(jpeg.FullImage() == expected);
        }
    }
}

TEST(Orientation, TurnedJpegIsDecodedWholeAndPreviewedReduced)
{
    // 400 × 200 stored, seen as 200 × 400, as a phone writes it.
    const QImage scene = testpictures::Gradient(200, 400);
    TJPEGImage jpeg;
    jpeg.LoadFromData(WithJpegExif(Jpeg(StoredFor(scene, 6)), 6));
    EXPECT_EQ(jpeg.Width(), 200);
    EXPECT_EQ(jpeg.Height(), 400);
    EXPECT_EQ(jpeg.Rows(), nullptr) << "rows of a turned picture come in the wrong order";
    const QImage preview = jpeg.PreviewImage(50, 100);
    EXPECT_EQ(preview.size(), QSize(50, 100)) << "a quarter-scale decode, upright";
    EXPECT_EQ(jpeg.FullImage().size(), QSize(200, 400));
}

}  // namespace

}  // namespace minateru
