// SPDX-License-Identifier: GPL-2.0-or-later
// The composer end to end: sizes and depths per style, the stretch and resampler
// results, the busy pointer and progress texts, and every failure leaving the
// destination as it was.
#include "composition/composer.h"

#include "composition/bmp_writer.h"
#include "graphics/display/display.h"
#include "graphics/jpeg/jpeg.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "support/process_runner.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace minateru {

namespace {

// Reads four bytes at the offset as a little-endian number, the byte order of BMP header fields.
// Each char goes through uint8_t first, since a plain char of 0x80 or more may be negative and its
// sign bits would flood the higher bytes. The top byte is widened to uint32_t before the shift so
// that it never lands in the sign bit of an int. There is no bounds check: the string must hold at
// least four bytes from the offset on.
uint32_t U32(const std::string& d, std::size_t at)
{
    return static_cast<uint8_t>(d[at]) | (static_cast<uint8_t>(d[at + 1]) << 8) |
           (static_cast<uint8_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24);
}

// Collects what a composition reports, in order. Both hooks capture this, so the recorder must
// stay in place and outlive the call they are handed to.
struct TRecorder {
    std::vector<std::string> texts;
    std::vector<bool> cursor;
    TProgressTextEvent Progress()
    {
        return [this](const std::string& t) { texts.push_back(t); };
    }
    TBusyCursorHook Cursor()
    {
        return [this](bool busy) { cursor.push_back(busy); };
    }
};

QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One row of the table: the style, the screen (sw × sh), the picture (w × h), then the width,
// height and bits per pixel expected in the file's header.
struct SizeCase {
    int style, sw, sh, w, h, fileW, fileH, bits;
};

class ComposeSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ComposeSizes, FileHasTheFittedSizeAndDepth)
{
    const SizeCase& c = GetParam();
    TTempDir dir;
    const TImageGraphic picture(Solid(c.w, c.h, qRgb(10, 200, 30)));
    const std::string path = dir.File("w.bmp");
    TRecorder rec;
    ComposeWallpaper(&picture, c.style, c.sw, c.sh, path, rec.Progress(), rec.Cursor());
    const std::string d = ReadFileBytes(path);
    // 54 bytes are the 14-byte file header and the 40-byte info header. An assert rather than an
    // expect, because the reads below would run past the end of a shorter file.
    ASSERT_GE(d.size(), 54u);
    EXPECT_EQ(U32(d, 18), static_cast<uint32_t>(c.fileW));
    EXPECT_EQ(U32(d, 22), static_cast<uint32_t>(c.fileH));
    // The bit depth is a 16-bit field at offset 28; the mask drops the two bytes after it, which
    // belong to the compression field.
    EXPECT_EQ(U32(d, 28) & 0xFFFF, static_cast<uint32_t>(c.bits));
    // The header's own file size must match the bytes on disk, and the pixel data must begin
    // straight after the headers, with no palette between.
    EXPECT_EQ(U32(d, 2), d.size());
    EXPECT_EQ(U32(d, 10), 54u);
    if (c.style == 4) {
        // The pointer is set busy once and released once, in that order. The other styles must
        // call neither hook.
        EXPECT_EQ(rec.cursor, (std::vector<bool>{true, false}));
        ASSERT_FALSE(rec.texts.empty());
        EXPECT_EQ(rec.texts.back(), "完了");
        // A result of 8 rows or fewer reports only that it is done.
        EXPECT_EQ(rec.texts.front().rfind("線形補完処理中 ", 0) == 0, c.fileH > 8);
    } else {
        EXPECT_TRUE(rec.cursor.empty());
        EXPECT_TRUE(rec.texts.empty());
    }
}

// Worked rows: 1024 × 768 on 1920 × 1080 would be 1440 high at full width, which is too tall, so
// the height is 1080 and the width 1024 * 1080 / 768 = 1440. 1000 × 333 fits at full width with
// 333 * 1920 / 1000 = 639, the fraction dropped. Styles 1 to 3 keep 640 × 480.
INSTANTIATE_TEST_SUITE_P(
    Styles, ComposeSizes,
    ::testing::Values(SizeCase{0, 1920, 1080, 1024, 768, 1440, 1080, 24},
                      SizeCase{0, 1920, 1080, 3000, 2000, 1620, 1080, 24},
                      SizeCase{0, 1920, 1080, 1000, 333, 1920, 639, 24}, SizeCase{0, 1920, 1080, 16, 9, 1920, 1080, 24},
                      SizeCase{0, 1280, 1024, 800, 600, 1280, 960, 24}, SizeCase{1, 1920, 1080, 640, 480, 640, 480, 32},
                      SizeCase{2, 1920, 1080, 640, 480, 640, 480, 32}, SizeCase{3, 1920, 1080, 640, 480, 640, 480, 32},
                      SizeCase{4, 1920, 1080, 1024, 768, 1440, 1080, 32},
                      SizeCase{4, 1920, 1080, 1000, 333, 1920, 639, 32},
                      SizeCase{4, 1280, 1024, 800, 600, 1280, 960, 32},
                      // Too thin for the screen: one pixel on the short side.
                      SizeCase{0, 1920, 1080, 1, 2000, 1, 1080, 24}, SizeCase{4, 1920, 1080, 1, 2000, 1, 1080, 32},
                      SizeCase{4, 1920, 1080, 4000, 1, 1920, 1, 32}));

// The fitted size on a screen of sw × sh: the fit rule, with no side below one pixel.
QSize FittedSize(int w, int h, int sw, int sh)
{
    // The height the picture gets at full screen width, in integer division, so w must not be 0.
    // If it exceeds the screen, the height rules instead; an exact match keeps the full width. For
    // 1 × 2000 on 1920 × 1080, t is 3840000, and the width 1 * 1080 / 2000 = 0 is raised to 1. For
    // 4000 × 1, t itself is 0 and is raised to 1.
    const int t = h * sw / w;
    return t > sh ? QSize(std::max(1, w * sh / h), sh) : QSize(sw, std::max(1, t));
}

// Screens of a pixel or a few, odd and even, and pictures far wider or taller than
// the screen: every style composes and writes the file, styles 0 and 4 at the fitted
// size, whose sides never come out as 0, and the others at the picture's own.
TEST(Compose, EveryStyleComposesOnTinyScreens)
{
    TTempDir dir;
    const QSize screens[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {1, 3}, {3, 5}, {7, 3}, {5, 5}};
    const QSize pictures[] = {{640, 480}, {480, 640}, {1, 1}, {3, 2}, {2, 3}, {1, 7}, {9, 1}, {1, 2000}};
    const QRgb colour = qRgb(10, 200, 30);
    std::vector<std::pair<std::string, std::unique_ptr<TGraphic>>> kinds;
    for (const QSize& p : pictures) {
        const std::string name = std::to_string(p.width()) + "x" + std::to_string(p.height());
        // Each size is tried twice, as a plain image and as a JPEG of the same colour; the ".jpg"
        // in the name is what later tells the two apart.
        kinds.emplace_back(name, std::make_unique<TImageGraphic>(Solid(p.width(), p.height(), colour)));
        // A JPEG's rows go their own way through styles 0 and 4.
        const std::string jpeg = testpictures::MakeJPEG(dir, name + ".jpg", Solid(p.width(), p.height(), colour));
        ASSERT_FALSE(jpeg.empty());
        auto picture = std::make_unique<TJPEGImage>();
        picture->LoadFromFile(jpeg);
        kinds.emplace_back(name + ".jpg", std::move(picture));
    }
    for (const QSize& screen : screens)
        for (const auto& [name, picture] : kinds)
            for (int style = 0; style <= 4; ++style) {
                SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " screen, " +
                             name + ", style " + std::to_string(style));
                // Every combination writes to this same path, so after a failed composition the
                // file may still be the previous one's. That is why the catch below moves on
                // instead of checking it.
                const std::string path = dir.File("w.bmp");
                try {
                    ComposeWallpaper(picture.get(), style, screen.width(), screen.height(), path, nullptr, nullptr);
                } catch (const Exception& e) {
                    ADD_FAILURE() << e.Message();
                    continue;
                }
                const QSize size = style == 0 || style == 4 ? FittedSize(picture->Width(), picture->Height(),
                                                                         screen.width(), screen.height())
                                                            : QSize(picture->Width(), picture->Height());
                const std::string d = ReadFileBytes(path);
                ASSERT_GE(d.size(), 54u);
                EXPECT_EQ(U32(d, 18), uint32_t(size.width()));
                EXPECT_EQ(U32(d, 22), uint32_t(size.height()));
                // Style 0 always writes 24 bits; the others follow the depth the display reports,
                // so that value is asked for rather than fixed here.
                EXPECT_EQ(U32(d, 28) & 0xFFFF, style == 0 ? 24u : uint32_t(DisplayColorDepth()));
                EXPECT_EQ(U32(d, 2), d.size());
                QImage back;
                // Decoding with Qt checks the whole file, not just the header fields read above.
                ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(d.data()), int(d.size()), "BMP"));
                // A stretch of one colour is that colour everywhere.
                if (style == 0 && name.find(".jpg") == std::string::npos) {
                    // The far corner is where a stretch that stops short would show. JPEG pictures
                    // are left out because lossy coding may shift the colour slightly.
                    EXPECT_EQ(back.pixel(back.width() - 1, back.height() - 1), colour);
                }
            }
}

TEST(Compose, StyleZeroFileSizeForA1440Result)
{
    TTempDir dir;
    const TImageGraphic picture(Solid(1024, 768, qRgb(1, 2, 3)));
    ComposeWallpaper(&picture, 0, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr);
    // 1440 pixels of 3 bytes make 4320 bytes a row, already a multiple of four, so no row padding
    // is added.
    EXPECT_EQ(ReadFileBytes(dir.File("w.bmp")).size(), 54u + 4320u * 1080u);
}

TEST(Compose, StyleZeroAveragesThePictureItself)
{
    // Two columns, black and white, stretched to three: the middle one is half of each.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    const TImageGraphic picture(image);
    TBitmapEx bitmap;
    // On a 3 × 10 screen the 2 × 1 picture gets the full width, and its height is 1 * 3 / 2 = 1.
    ComposeWallpaperBitmap(bitmap, &picture, 0, 3, 10, nullptr);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 1);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGBColor(0, 0, 0));
    // Half of 255 is 127.5, which is expected to round up to 128.
    EXPECT_EQ(bitmap.GetPixel(1, 0), RGBColor(128, 128, 128));
    EXPECT_EQ(bitmap.GetPixel(2, 0), RGBColor(255, 255, 255));
}

TEST(Compose, StyleFourIsTheResampledPicture)
{
    const TImageGraphic picture(Solid(4, 4, qRgb(255, 255, 255)));
    TBitmapEx bitmap;
    ComposeWallpaperBitmap(bitmap, &picture, 4, 8, 8, nullptr);
    // An all-white picture does not stay white at its border under this resampler: the corner
    // comes out at a quarter of 255 and the top edge at a half, both rounded down, while the
    // inside stays white.
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGBColor(63, 63, 63));
    EXPECT_EQ(bitmap.GetPixel(3, 0), RGBColor(127, 127, 127));
    EXPECT_EQ(bitmap.GetPixel(5, 5), clWhite);
}

TEST(Compose, UnchangedStylesKeepThePicturePixelForPixel)
{
    TTempDir dir;
    const QImage image = testpictures::Noise(31, 17, 5);
    const TImageGraphic picture(image);
    ComposeWallpaper(&picture, 1, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr);
    QImage back;
    ASSERT_TRUE(back.load(QString::fromStdString(dir.File("w.bmp")), "BMP"));
    // QImage equality also compares formats, so the loaded picture is converted to the original's
    // format first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

TEST(Compose, JPEGPictureOfStyleOne)
{
    TTempDir dir;
    const std::string jpegPath = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(640, 480));
    ASSERT_FALSE(jpegPath.empty());
    TJPEGImage jpeg;
    jpeg.LoadFromFile(jpegPath);
    ComposeWallpaper(&jpeg, 1, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr);
    const std::string d = ReadFileBytes(dir.File("w.bmp"));
    EXPECT_EQ(U32(d, 18), 640u);
    EXPECT_EQ(U32(d, 22), 480u);
    // Style 1 keeps the picture's own size at four bytes a pixel, so rows need no padding.
    EXPECT_EQ(d.size(), 54u + 640u * 4 * 480);
}

// A width and height of 0 stand for a null image, not a zero-sized fill.
struct FailureCase {
    const char* name;
    int style;
    int w, h;
    std::string message;
};

class ComposeFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ComposeFailures, RaiseTheirMessageAndKeepTheOldFile)
{
    const FailureCase& c = GetParam();
    TTempDir dir;
    // An existing file to be overwritten, so that a failure which truncates or replaces it shows
    // up below.
    const std::string path = dir.Write("w.bmp", "previous wallpaper");
    const TImageGraphic picture(c.w > 0 || c.h > 0 ? Solid(c.w, c.h, qRgb(1, 1, 1)) : QImage());
    TRecorder rec;
    try {
        ComposeWallpaper(&picture, c.style, 1920, 1080, path, rec.Progress(), rec.Cursor());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(ReadFileBytes(path), "previous wallpaper");
    // The busy pointer must be released even when the resampling style throws, or it would stay
    // busy after the error.
    if (c.style == 4)
        EXPECT_EQ(rec.cursor, (std::vector<bool>{true, false}));
    else
        EXPECT_TRUE(rec.cursor.empty());
}

// Styles 0 and 4 divide by the picture's size to fit it, so an empty one fails there; 1 and 2 do
// no fitting and report an invalid bitmap. The names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeFailures,
    ::testing::Values(FailureCase{"EmptyFit", 0, 0, 0, "ゼロによる除算"},
                      FailureCase{"EmptyResample", 4, 0, 0, "ゼロによる除算"},
                      FailureCase{"EmptyCentre", 1, 0, 0, "ビットマップ イメージは有効ではありません"},
                      FailureCase{"EmptyTile", 2, 0, 0, "ビットマップ イメージは有効ではありません"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Compose, NullPictureIsAnEmptyOne)
{
    TTempDir dir;
    // Without a picture, the fitting style fails with the same kind of error as with an empty one,
    // and style 3 with that of the unfitted styles.
    EXPECT_THROW(ComposeWallpaper(nullptr, 0, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr), EDivByZero);
    EXPECT_THROW(ComposeWallpaper(nullptr, 3, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr), EInvalidGraphic);
    EXPECT_FALSE(FileExists(dir.File("w.bmp")));
}

TEST(Compose, MissingFolderNamesThePathAndCreatesNothing)
{
    TTempDir dir;
    const TImageGraphic picture(Solid(8, 8, qRgb(1, 1, 1)));
    const std::string path = dir.File("none/w.bmp");
    try {
        ComposeWallpaper(&picture, 1, 1920, 1080, path, nullptr, nullptr);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " を作成できません");
    }
    EXPECT_FALSE(DirectoryExists(dir.File("none")));
}

TEST(Compose, DamagedJPEGRaisesTheDecoderErrorAndWritesNothing)
{
    TTempDir dir;
    const std::string jpegPath =
        testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(64, 64), {"-progressive"});
    ASSERT_FALSE(jpegPath.empty());
    std::string data = ReadFileBytes(jpegPath);
    // Makes sure the data really was damaged; otherwise the expected errors would be missing for
    // the wrong reason.
    ASSERT_TRUE(testpictures::BreakSecondScan(data));
    // Every style draws the picture first, so each meets the decoder's error.
    for (int style = 0; style <= 4; ++style) {
        // A fresh picture for each style, so nothing kept from an earlier attempt can affect the
        // next. Loading sits outside the EXPECT_THROW: the damage must surface while composing.
        TJPEGImage jpeg;
        jpeg.LoadFromData(data);
        EXPECT_THROW(ComposeWallpaper(&jpeg, style, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr), EJPEG)
            << "style " << style;
        EXPECT_FALSE(FileExists(dir.File("w.bmp"))) << "style " << style;
    }
}

TEST(Compose, WriteFailingPartWayKeepsThePreviousWallpaper)
{
    // A file-size limit makes the write fail part-way, as a full disk would; it runs
    // in a child so the limit does not reach the other tests.
    TTempDir dir;
    const std::string path = dir.Write("w.bmp", "previous wallpaper");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills the process at the limit; ignored, the write fails with an
        // error that the composer can turn into an exception.
        signal(SIGXFSZ, SIG_IGN);
        // Well below the 640 * 480 * 4 + 54 = 1228854 bytes of this wallpaper, so the write starts
        // and then fails.
        rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const TImageGraphic picture(Solid(640, 480, qRgb(1, 1, 1)));
        try {
            ComposeWallpaper(&picture, 1, 1920, 1080, path, nullptr, nullptr);
        } catch (const EWriteError& e) {
            // The exit code carries the result to the parent: 0 for the expected error, 2 for a
            // wrong message, 3 for another exception, 4 for none. _exit runs no destructors or
            // exit handlers, so the child does not tear down the folder object that the parent
            // still uses.
            _exit(e.Message() == "ストリームへの書き込みエラー" ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code means something only if the child ended by itself rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(path), "previous wallpaper");
    // No temporary file is left beside it.
    EXPECT_EQ(RunTool({"sh", "-c", "test $(ls -A \"$0\" | wc -l) -eq 1", dir.Path()}).status, 0);
}

}  // namespace

}  // namespace minateru
