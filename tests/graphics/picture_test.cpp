// SPDX-License-Identifier: GPL-2.0-or-later
// The picture stand-in on real files: the kind by extension, the old picture kept
// after a failed load, and zero-byte files.
#include "graphics/readers/picture.h"
#include "metafile_records.h"
#include "platform/core/errors.h"
#include "platform/process/isolated.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <jerror.h>
#include <unistd.h>

namespace minateru {

namespace {

// A 24-bit bitmap of width × height in one colour.
std::string Bmp(int width, int height)
{
    return SolidBmp(width, height, 0x302010);
}

// An icon of one 32-bit image of size × size.
std::string Ico(int size)
{
    // The height in the bitmap header is doubled because an icon stores its colour rows and then a
    // one-bit mask. Mask rows are padded to 32 bits: for size 16, (16 + 31) / 32 * 4 gives 4 bytes
    // a row, so 64 bytes of mask follow 1024 bytes of colour.
    std::string dib = Le32(40) + Le32(size) + Le32(2 * size) + Le16(1) + Le16(32) + std::string(24, '\0') +
                      std::string(std::size_t(size * size * 4), '\x7F') +
                      std::string(std::size_t((size + 31) / 32 * 4 * size), '\0');
    // The image starts at byte 22, after the 6-byte file header and one 16-byte directory entry.
    // The entry's width and height bytes stay 0, so a test that expects 16 × 16 needs the size
    // from the bitmap header.
    return Le16(0) + Le16(1) + Le16(1) + std::string(4, '\0') + Le16(1) + Le16(32) +
           Le32(std::uint32_t(dib.size())) + Le32(22) + dib;
}

// A Windows metafile of width × height pixels (placeable, 96 units an inch) that only sets its window.
std::string Wmf(int width, int height)
{
    // At 96 units an inch one unit is one pixel. The object count is 0 because no record creates a
    // brush, pen or font.
    return metafiles::PlaceableHeader(0, 0, width, height, 96) +
           metafiles::WmfBody(metafiles::WindowOrgExt(0, 0, width, height), 0);
}

// An enhanced metafile of a frame of width × height pixels at 96 dots an inch, with no drawing.
std::string Emf(int width, int height)
{
    // Without drawing records the file is the 88-byte header and the 20-byte end-of-file record.
    // The frame is rounded down to hundredths of a millimetre: 10 pixels become 264, about 9.98
    // pixels, and the reader must still report 10.
    return metafiles::EmfFile(width, height, "");
}

std::string Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(image.save(&buffer, "JPEG"));
    return bytes.toStdString();
}

// A picture that counts its change notifications.
struct TWatchedPicture {
    TPicture picture;
    int changes = 0;
    TWatchedPicture()
    {
        // The handler holds this object's address, so a watched picture must stay where it was
        // built; a copied handler would go on counting in the original.
        picture.OnChange = [this] { ++changes; };
    }
};

TEST(PictureExtension, TextAfterTheLastDotOfTheName)
{
    // A dot in a folder name does not count, a trailing dot gives the same empty result as no dot,
    // and the letters keep their case.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/a.BMP", "BMP"},   {"/p/a.b.jpeg", "jpeg"}, {"/p/xjpg", ""},     {"/p/dir.x/name", ""},
        {"/p/name.", ""},      {"a.gif", "gif"},        {"/p/写真.jpg", "jpg"}, {"/p/.hidden", "hidden"},
    };
    for (auto [path, extension] : cases)
        EXPECT_EQ(PictureExtension(path), extension) << path;
}

TEST(Picture, LoadsEachKindByItsExtension)
{
    TTempDir dir;
    struct TCase {
        const char* name;
        std::string data;
        int width;
        int height;
    } cases[] = {
        {"a.BMP", Bmp(3, 2), 3, 2},   {"b.bmp", Bmp(5, 1), 5, 1},   {"i.Ico", Ico(16), 16, 16},
        {"m.wmf", Wmf(30, 12), 30, 12}, {"e.EMF", Emf(24, 10), 24, 10}, {"j.jpeg", Jpeg(17, 9), 17, 9},
        {"k.JPG", Jpeg(8, 20), 8, 20},
    };
    // One picture takes all the files in turn, so each load after the first also replaces a
    // graphic, often of another kind.
    TWatchedPicture p;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        p.picture.LoadFromFile(dir.Write(c.name, c.data));
        EXPECT_EQ(p.picture.Width(), c.width);
        EXPECT_EQ(p.picture.Height(), c.height);
        ASSERT_NE(p.picture.Graphic(), nullptr);
        EXPECT_EQ(p.picture.Graphic()->FullImage().size(), QSize(c.width, c.height));
    }
    // One notification for each load: seven files, seven changes.
    EXPECT_EQ(p.changes, int(std::size(cases)));
}

TEST(Picture, EmptyUntilLoaded)
{
    TPicture picture;
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
}

// Loads path into a picture that holds a 4 × 3 bitmap, expects the error, and
// checks that the bitmap is still there and no change was announced.
template <class E>
void ExpectFailureKeepsOld(const std::string& path, const std::string& message)
{
    TTempDir dir;
    TWatchedPicture p;
    p.picture.LoadFromFile(dir.Write("old.bmp", Bmp(4, 3)));
    // The address is kept to show that the very same object survives, not an equal one loaded
    // again.
    const TGraphic* old = p.picture.Graphic();
    try {
        p.picture.LoadFromFile(path);
        ADD_FAILURE() << "loaded " << path;
    } catch (const E& e) {
        // An empty message leaves the text unchecked; the type of the error is still required, as
        // another type would leave this function uncaught.
        if (!message.empty()) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    EXPECT_EQ(p.picture.Graphic(), old);
    EXPECT_EQ(p.picture.Width(), 4);
    EXPECT_EQ(p.picture.Height(), 3);
    // The one change is the load of old.bmp.
    EXPECT_EQ(p.changes, 1);
}

TEST(Picture, UnknownExtensionsAreRefusedByName)
{
    TTempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"a.pcx", "拡張子 .pcx の画像形式は処理できません"},
        {"xjpg", "拡張子 . の画像形式は処理できません"},
        {"dir.x/name", "拡張子 . の画像形式は処理できません"},
        {"a.bmp.txt", "拡張子 .txt の画像形式は処理できません"},
    };
    dir.MakeDir("dir.x");
    for (auto [name, message] : cases) {
        SCOPED_TRACE(name);
        // A sound bitmap inside: only the name decides.
        ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write(name, Bmp(2, 2)), message);
    }
}

TEST(Picture, DamagedFilesKeepTheOldPicture)
{
    TTempDir dir;
    std::string damagedJpeg = Jpeg(8, 8).substr(0, 2) + "garbage that is no JPEG header";
    const std::string text = "This is a text file, not a picture.\n";
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("a.bmp", text), std::string(Msg::InvalidBitmap));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("cut.bmp", Bmp(8, 8).substr(0, 100)), std::string(Msg::InvalidBitmap));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("a.ico", text), std::string(Msg::InvalidIcon));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("a.wmf", text), std::string(Msg::InvalidMetafile));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("a.emf", text), std::string(Msg::InvalidMetafile));
    ExpectFailureKeepsOld<EJPEG>(dir.Write("a.jpg", damagedJpeg), "");
    ExpectFailureKeepsOld<EJPEG>(dir.Write("b.jpeg", text), "");
    // The kinds beyond the form's: each its own text, a zero-byte file as damaged, and
    // a sound picture of another kind under the name as well.
    const std::pair<const char*, const char*> kinds[] = {
        {"png", "PNG"},   {"gif", "GIF"},   {"webp", "WebP"}, {"tif", "TIFF"}, {"TIFF", "TIFF"},
        {"svg", "SVG"},   {"heic", "HEIC"}, {"heif", "HEIF"}, {"avif", "AVIF"},
    };
    for (auto [extension, kind] : kinds) {
        SCOPED_TRACE(extension);
        const std::string message = std::string(kind) + " イメージは有効ではありません";
        for (const std::string& data : {text, std::string(), Bmp(4, 4)})
            ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write(std::string("a.") + extension, data), message);
    }
}

TEST(Picture, UnreadableFilesRaiseTheOpenError)
{
    TTempDir dir;
    const std::string missing = dir.File("missing.bmp");
    ExpectFailureKeepsOld<EFOpenError>(missing, "ファイル " + missing + " を開けません");
    // The folder has an accepted extension, so the error must come from opening it and not from
    // its name.
    const std::string folder = dir.MakeDir("folder.jpg");
    ExpectFailureKeepsOld<EFOpenError>(folder, "ファイル " + folder + " を開けません");
}

TEST(Picture, ZeroByteBitmapsAndJpegsAreEmptyPictures)
{
    TTempDir dir;
    for (const char* name : {"z.bmp", "z.jpg", "z.jpeg"}) {
        SCOPED_TRACE(name);
        TWatchedPicture p;
        p.picture.LoadFromFile(dir.Write("old.bmp", Bmp(4, 3)));
        p.picture.LoadFromFile(dir.Write(name, ""));
        ASSERT_NE(p.picture.Graphic(), nullptr);
        // Loaded but empty differs from never loaded: there is a graphic here, where a new picture
        // returns null.
        EXPECT_TRUE(p.picture.Graphic()->Empty());
        EXPECT_EQ(p.picture.Width(), 0);
        EXPECT_EQ(p.picture.Height(), 0);
        // The empty file counts as a successful load: one change for old.bmp and one for it.
        EXPECT_EQ(p.changes, 2);
    }
    // Icons and metafiles have no empty form.
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("z.ico", ""), std::string(Msg::InvalidIcon));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("z.wmf", ""), std::string(Msg::InvalidMetafile));
    ExpectFailureKeepsOld<EInvalidGraphic>(dir.Write("z.emf", ""), std::string(Msg::InvalidMetafile));
}

// A file of the given first bytes, size bytes long: the rest is a hole, which takes
// no disk and reads as zeros.
std::string Sparse(const TTempDir& dir, const std::string& name, const std::string& head, uint64_t size)
{
    const std::string path = dir.Write(name, head);
    EXPECT_EQ(truncate(path.c_str(), off_t(size)), 0);
    return path;
}

// Files far larger than their pictures, most of them larger than any picture allowed:
// the header decides, then the size, before the body is read. They load in a child
// that may grow by 512 MiB only, where a file read whole could not be held and would
// end in the out-of-memory message instead.
TEST(Picture, HugeFilesAreDecidedBeforeTheirBodyIsRead)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    TTempDir dir;
    constexpr uint64_t kHuge = uint64_t(3) << 30;      // beyond every picture
    constexpr uint64_t kLarge = uint64_t(1536) << 20;  // within, but not in the child's memory
    const std::string jpegError = "JPEG エラー #";
    struct {
        std::string path;
        std::string outcome;
    } cases[] = {
        {Sparse(dir, "zeros.jpg", "", kHuge), jpegError + std::to_string(JERR_NO_SOI)},
        {Sparse(dir, "zeros.bmp", "", kHuge), std::string(Msg::InvalidBitmap)},
        {Sparse(dir, "zeros.ico", "", kHuge), std::string(Msg::InvalidIcon)},
        {Sparse(dir, "zeros.emf", "", kHuge), std::string(Msg::InvalidMetafile)},
        {Sparse(dir, "zeros.wmf", "", kHuge), std::string(Msg::InvalidMetafile)},
        {Sparse(dir, "huge.jpg", Jpeg(8, 6), kHuge), jpegError + std::to_string(JERR_IMAGE_TOO_BIG)},
        {Sparse(dir, "huge.bmp", Bmp(4, 3), kHuge), std::string(Msg::InvalidBitmap)},
        {Sparse(dir, "huge.ico", Ico(16), kHuge), std::string(Msg::InvalidIcon)},
        {Sparse(dir, "huge.emf", Emf(24, 10), kHuge), std::string(Msg::InvalidMetafile)},
        {Sparse(dir, "huge.wmf", Wmf(30, 12), kHuge), std::string(Msg::InvalidMetafile)},
        // Rows and a JPEG header are all that is read of these.
        {Sparse(dir, "large.bmp", Bmp(4, 3), kLarge), "4 x 3"},
        {Sparse(dir, "large.jpg", Jpeg(8, 6), kLarge), "8 x 6"},
        // An icon is read whole: more than the child may hold.
        {Sparse(dir, "large.ico", Ico(16), kLarge), std::string(Msg::OutOfMemory)},
    };
    TIsolationLimits limits;
    limits.timeoutMs = 60000;
    limits.extraMemory = uint64_t(512) << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string outcome;
        ASSERT_TRUE(RunIsolated(
            [&] {
                TPicture picture;
                try {
                    picture.LoadFromFile(c.path);
                } catch (const std::exception& e) {
                    return ErrorText(e);
                }
                return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
            },
            limits, outcome));
        EXPECT_EQ(outcome, c.outcome);
    }
}

// A file that is shorter when it is read than when it was opened could not be read.
TEST(Picture, AFileCutAfterItWasOpenedRaisesTheOpenError)
{
    TTempDir dir;
    for (const char* name : {"cut.bmp", "cut.ico"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.Write(name, std::string(name) == "cut.bmp" ? Bmp(100, 100) : Ico(128));
        auto file = std::make_shared<TFileReader>();
        ASSERT_TRUE(file->Open(path));
        ASSERT_EQ(truncate(path.c_str(), 20000), 0);
        TPicture picture;
        try {
            picture.LoadFromFile(path, file);
            ADD_FAILURE() << "loaded";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " を開けません");
        }
    }
}

}  // namespace

}  // namespace minateru
