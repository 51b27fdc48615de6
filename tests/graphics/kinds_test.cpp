// SPDX-License-Identifier: GPL-2.0-or-later
// The kinds beyond the form's five, each from a small file made here: transparency
// shown over black, the first frame of an animated GIF, cut and damaged files and
// pictures declared beyond the limit refused as invalid, and a reader that is not
// installed named by its package.
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/qt_decode.h"
#include "platform/process/isolated.h"
#include "support/kind_files.h"

#include <gtest/gtest.h>

#include <functional>

namespace minateru {

using namespace kindfiles;

namespace {

// Transparency as GIF keeps it: a pixel is clear or opaque.
QImage Binary(const QImage& image)
{
    QImage out = image;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            out.setPixel(x, y, qAlpha(p) == 0 ? 0u : p | 0xFF000000u);
        }
    return out;
}

// The transparent picture as SVG: the same blocks as rectangles.
std::string TransparentSvg(int w, int h)
{
    const auto rect = [](int x, int y, int rw, int rh, const char* fill) {
        return "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" + std::to_string(rw) +
               "' height='" + std::to_string(rh) + "' " + fill + "/>";
    };
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "'>" + rect(0, 0, w / 2, h / 2, "fill='#ff0000'") + rect(w / 2, 0, w / 2, h / 2, "fill='#00ff00'") +
           rect(0, h / 2, w / 2, h / 2, "fill='#0000ff'") +
           rect(w / 2 + w / 6, h / 2, w / 6, h / 2, "fill='#ff0000' fill-opacity='0.502'") +
           rect(w / 2 + w / 3, h / 2, w - w / 2 - w / 3, h / 2, "fill='#ffffff'") + "</svg>";
}

int MaxDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

struct TKindFile {
    const char* name;
    std::function<std::string()> make;
    QImage shows;
    int tolerance;  // lossy codecs and the renderer's rounding
};

std::vector<TKindFile> TransparentFiles()
{
    const int w = 24, h = 12;
    const QImage picture = Transparent(w, h);
    const QImage over = OverBlackExpected(picture);
    // libheif's colour conversion rounds; AV1 and HEVC at their best still blur edges.
    return {
        {"t.png", [=] { return Png(picture); }, over, 0},
        {"t.gif", [=] { return Gif({Binary(picture)}); }, OverBlackExpected(Binary(picture)), 0},
        {"t.webp", [=] { return Webp(picture); }, over, 0},
        {"t.tiff", [=] { return Tiff(picture, 0); }, over, 0},
        {"t.svg", [=] { return TransparentSvg(w, h); }, over, 1},
        {"t.heic", [=] { return Heif(picture, heif_compression_HEVC); }, over, 40},
        {"t.avif", [=] { return Heif(picture, heif_compression_AV1); }, over, 40},
    };
}

TEST(PictureKinds, TransparentPixelsShowOverBlack)
{
    for (const TKindFile& kind : TransparentFiles()) {
        SCOPED_TRACE(kind.name);
        const std::string file = kind.make();
        ASSERT_FALSE(file.empty());
        TPicture picture;
        picture.LoadFromData(kind.name, file);
        ASSERT_EQ(picture.Width(), kind.shows.width());
        ASSERT_EQ(picture.Height(), kind.shows.height());
        const QImage& image = picture.Graphic()->FullImage();
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_LE(MaxDifference(image, kind.shows), kind.tolerance);
        // The clear block is black, whatever the codec did to its colour.
        EXPECT_EQ(image.pixel(kind.shows.width() / 2 + 1, kind.shows.height() - 2), qRgb(0, 0, 0));
    }
}

TEST(PictureKinds, AnimatedGifShowsItsFirstFrame)
{
    QImage red(8, 6, QImage::Format_ARGB32), blue(8, 6, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    blue.fill(qRgb(0, 0, 255));
    TPicture picture;
    picture.LoadFromData("a.gif", Gif({red, blue, blue}));
    EXPECT_TRUE(picture.Graphic()->FullImage() == red.convertToFormat(QImage::Format_RGB32));
}

// Loads the file and expects the kind's invalid-picture text.
void ExpectInvalid(const std::string& name, const std::string& file, const std::string& kind)
{
    TPicture picture;
    try {
        picture.LoadFromData(name, file);
        // A PNG's pixels are decoded at first use, which must refuse them then.
        (void)picture.Graphic()->FullImage();
        ADD_FAILURE() << name << " was read";
    } catch (const EReaderMissing& e) {
        ADD_FAILURE() << e.what();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), kind + " イメージは有効ではありません");
    }
}

TEST(PictureKinds, CutOrDamagedFilesAreInvalidPictures)
{
    const std::map<std::string, std::string> kinds = {{"png", "PNG"},   {"gif", "GIF"}, {"webp", "WebP"},
                                                      {"tiff", "TIFF"}, {"svg", "SVG"}, {"heic", "HEIC"},
                                                      {"avif", "AVIF"}};
    for (const TKindFile& kind : TransparentFiles()) {
        const std::string name = kind.name;
        const std::string extension = name.substr(name.find('.') + 1);
        const std::string file = kind.make();
        for (const double cut : {0.2, 0.5, 0.9}) {
            SCOPED_TRACE(name + " cut at " + std::to_string(cut));
            ExpectInvalid(name, file.substr(0, std::size_t(double(file.size()) * cut)), kinds.at(extension));
        }
    }
    // A PNG's chunks carry CRCs: one byte changed anywhere after the signature is found.
    const std::string png = Png(Transparent(24, 12));
    for (std::size_t at = 8; at < png.size(); at += 7) {
        SCOPED_TRACE("PNG byte " + std::to_string(at));
        std::string damaged = png;
        damaged[at] = char(damaged[at] ^ 0x20);
        ExpectInvalid("d.png", damaged, "PNG");
    }
}

// A small file's header that declares a picture beyond the limit (or one its data
// cannot hold), which must be refused before anything of that size is made: in a
// child that cannot have a tenth of such a picture, the refusal is the kind's text,
// not the program's out-of-memory one. Text that inflates far beyond its file is
// not inflated at all: such a file reads as the picture it holds.
TEST(PictureKinds, PicturesDeclaredBeyondTheLimitAreRefusedFromTheirHeader)
{
    for (const THostile& c : HostileFiles()) {
        SCOPED_TRACE(c.name);
        TIsolationLimits limits;
        limits.timeoutMs = 20000;
        limits.extraMemory = std::uint64_t(100) << 20;
        std::string message;
        ASSERT_TRUE(RunIsolated(
            [&] {
                TPicture picture;
                try {
                    picture.LoadFromData(c.name, c.file);
                    (void)picture.Graphic()->FullImage();
                } catch (const std::exception& e) {
                    return ErrorText(e);
                }
                return std::string("read");
            },
            limits, message));
        EXPECT_EQ(message, c.kind.empty() ? "read" : c.kind + " イメージは有効ではありません");
    }
}

TEST(PictureKinds, AMissingReaderNamesItsPackage)
{
    const std::string webp = Webp(Transparent(24, 12));
    const std::string tiff = Tiff(Transparent(24, 12), 0);
    const struct {
        const char* format;
        const char* name;
        std::string file;
        const char* text;
    } cases[] = {
        {"webp", "a.webp", webp, "WebP 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です"},
        {"tiff", "a.tif", tiff, "TIFF 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です"},
        {"gif", "a.gif", Gif({Transparent(24, 12)}), "GIF 画像を読み込むには、パッケージ libqt6gui6 が必要です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HideQtReaderForTests(c.format);
        TPicture picture;
        try {
            picture.LoadFromData(c.name, c.file);
            ADD_FAILURE() << "read without its reader";
        } catch (const EReaderMissing& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
        HideQtReaderForTests("");
        picture.LoadFromData(c.name, c.file);
        EXPECT_EQ(picture.Width(), 24);
    }
}

}  // namespace

}  // namespace minateru
