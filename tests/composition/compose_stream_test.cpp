// SPDX-License-Identifier: GPL-2.0-or-later
// Every style from a picture's rows as they decode, held to the whole-picture path
// they replace, which stays the reference: the same file bytes, progress texts and
// busy pointer for every size and kind of file, the same error and no file for a
// damaged one, what the next apply of a damaged one writes, and nothing of the
// picture kept afterwards, or held during an apply of the styles that write it whole.
#include "composition/composer.h"

#include "graphics/jpeg/jpeg.h"
#include "graphics/readers/picture.h"
#include "graphics/rows/row_bands.h"
#include "imaging/resample.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/process/isolated.h"
#include "support/bmp_files.h"
#include "support/jpeg_files.h"
#include "support/loops.h"
#include "support/process_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace minateru {
namespace {

// What can be observed of one apply, so that two runs can be compared field by field. The bytes
// and the error message share a field, and failed tells which of them it holds.
struct TRun {
    std::string file;  // the BMP written, or the error's message
    std::vector<std::string> texts;
    // The values passed to the busy pointer callback, in the order of the calls.
    std::vector<bool> cursor;
    bool failed = false;
};

// One apply of the data in the style. wholeFirst decodes the whole picture first, as
// the first paint of a small picture does: then the composer takes today's path.
TRun Compose(const std::string& data, TDisplayStyle style, int sw, int sh, bool wholeFirst, const TTempDir& dir)
{
    TRun run;
    // An older file stands at the destination, so that a failed apply can be seen to leave it as
    // it was.
    const std::string path = dir.Write("w.bmp", "previous wallpaper");
    TJPEGImage jpeg;
    jpeg.LoadFromData(data);
    if (wholeFirst)
        (void)jpeg.FullImage();
    // Loading is outside the try: a file that fails already at its load would end the test and not
    // count as a failed apply.
    try {
        ComposeWallpaper(
            &jpeg, style, sw, sh, path, [&](const std::string& t) { run.texts.push_back(t); },
            [&](bool busy) { run.cursor.push_back(busy); });
        run.file = ReadFileBytes(path);
    } catch (const Exception& e) {
        run.failed = true;
        run.file = e.Message();
        EXPECT_EQ(ReadFileBytes(path), "previous wallpaper");
    }
    return run;
}

// One way of making the test file. The options and gray go to cjpeg. A CMYK file is made without
// it, so the other fields have no effect there.
struct TKind {
    const char* name;
    std::vector<std::string> options;
    bool gray = false;
    bool cmyk = false;
    bool truncated = false;
};

// Gives an empty string when the JPEG could not be made, which the caller has to check before
// loading it.
std::string MakeFile(const TTempDir& dir, const TKind& kind, int w, int h)
{
    if (kind.cmyk)
        return testpictures::CMYKJPEG(testpictures::Gradient(w, h));
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(w, h), kind.options, kind.gray);
    if (path.empty())
        return {};
    std::string data = ReadFileBytes(path);
    // Half the coded data cut off: the decoder warns and fills the rest.
    const std::size_t scan = data.find("\xFF\xDA");
    // FF DA opens the first scan. With the scan at 600 in 2600 bytes, 600 + 2000 / 2 = 1600 bytes
    // stay, so the headers are whole and the picture still loads.
    if (kind.truncated && scan != std::string::npos)
        data.resize(scan + (data.size() - scan) / 2);
    return data;
}

class ComposeFromRows : public ::testing::TestWithParam<TKind> {};

TEST_P(ComposeFromRows, GiveTheBytesTextsAndPointerOfTheWholePicture)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    struct TSize {
        int w, h, sw, sh;
    } const sizes[] = {
        {1, 1, 16, 16},      {7, 5, 64, 48},        {640, 480, 1920, 1080}, {1000, 333, 320, 200},
        {333, 1000, 320, 200}, {3000, 2000, 320, 200}, {2, 300, 1920, 1080},
        // Results of one band of rows, one more, and whole bands, as they are written.
        {64, 64, 64, 64},      {65, 65, 65, 65},       {90, 128, 90, 128},
        // Target rows further apart than the decoder's ring of rows is long.
        {1000, 700, 5, 3},     {200, 1500, 8, 6},
    };
    for (const TSize& s : sizes) {
        const std::string data = MakeFile(dir, GetParam(), s.w, s.h);
        ASSERT_FALSE(data.empty());
        {
            TJPEGImage jpeg;
            jpeg.LoadFromData(data);
            // If no rows were offered, both runs below would take the whole-picture path and agree
            // without testing anything. The scope drops this picture before the runs.
            ASSERT_NE(jpeg.Rows(), nullptr) << "the rows path is not taken";
        }
        for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " style " + std::to_string(style));
            // Each run loads a picture of its own from the same data, so the whole decode of the
            // second cannot reach the first.
            const TRun streamed = Compose(data, style, s.sw, s.sh, false, dir);
            const TRun whole = Compose(data, style, s.sw, s.sh, true, dir);
            EXPECT_EQ(streamed.failed, whole.failed) << streamed.file;
            // Compared as a bool, so that a difference does not print megabytes of file bytes.
            EXPECT_TRUE(streamed.file == whole.file) << "the files differ";
            EXPECT_EQ(streamed.texts, whole.texts);
            EXPECT_EQ(streamed.cursor, whole.cursor);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComposeFromRows,
                         ::testing::Values(TKind{"Baseline", {}}, TKind{"Progressive", {"-progressive"}},
                                           TKind{"Gray", {}, true}, TKind{"Subsampled", {"-sample", "2x2"}},
                                           TKind{"Restarts", {"-restart", "1"}}, TKind{"CMYK", {}, false, true},
                                           TKind{"Truncated", {}, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// BMP files, read a row at a time from the file: every depth, bottom-up and
// top-down, odd widths, in every style, against the whole decode.
TEST(ComposeFromRows, BmpFilesGiveTheBytesOfTheWholeDecode)
{
    TTempDir dir;
    struct TBmpCase {
        int w, h, bits;
        bool topDown;
    } const cases[] = {
        {1, 1, 24, false},  {7, 5, 24, true},   {613, 401, 24, false}, {613, 401, 24, true}, {65, 64, 8, false},
        {63, 65, 8, true},  {33, 20, 4, false}, {31, 9, 1, true},      {129, 70, 16, false}, {130, 71, 32, true},
    };
    for (const TBmpCase& c : cases) {
        std::vector<uint32_t> pixels;
        std::vector<uint32_t> palette;
        // The palette's size, 256 at 8 bits, or 0 for direct colour. It also decides below whether
        // a pixel is an index or a colour.
        const uint32_t levels = c.bits <= 8 ? 1u << c.bits : 0;
        // The odd factors 37 and 91 keep the entries apart within 256, so a wrong index gives a
        // wrong colour. Entry 1 is 37, 91, 254.
        for (uint32_t i = 0; i < levels; ++i)
            palette.push_back((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i % 256));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                pixels.push_back(levels ? uint32_t(x * 3 + y * 5) % levels : uint32_t(x * 7 % 256) << 16 | uint32_t(y * 3 % 256) << 8 | uint32_t((x ^ y) & 255));
        const std::string file = dir.Write("p.bmp", MakeBmp(c.w, c.h, c.bits, pixels, c.topDown, palette));
        for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.bits) +
                         (c.topDown ? " top-down" : " bottom-up") + ", style " + std::to_string(style));
            // Indexed by the bool of the loop: 0 is the apply from rows, 1 the one after a whole
            // decode.
            std::string written[2];
            for (bool whole : {false, true}) {
                TPicture picture;
                picture.LoadFromFile(file);
                if (whole)
                    (void)picture.Graphic()->FullImage();
                else
                    ASSERT_NE(picture.Graphic()->Rows(), nullptr) << "the rows path is not taken";
                ComposeWallpaper(picture.Graphic(), style, 320, 200, dir.File("w.bmp"), nullptr, nullptr);
                written[whole] = ReadFileBytes(dir.File("w.bmp"));
            }
            EXPECT_TRUE(written[0] == written[1]) << "the files differ";
        }
    }
}

TEST(ComposeFromRows, ABmpCutAfterItsLoadRaisesAndKeepsTheOldFile)
{
    TTempDir dir;
    const std::string file = dir.Write("p.bmp", SolidBmp(300, 200, 0x336699));
    const std::string out = dir.Write("w.bmp", "previous wallpaper");
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // The file is written anew for each style, because the round before cut it short.
        dir.Write("p.bmp", SolidBmp(300, 200, 0x336699));
        TPicture picture;
        picture.LoadFromFile(file);
        // Leaves the 54 bytes of headers and 100 of the 200 rows, at 300 * 3 = 900 bytes each. The
        // cut comes after the load, so it is the apply that meets the missing rows while it reads
        // them from the file.
        ASSERT_EQ(truncate(file.c_str(), 54 + 900 * 100), 0);
        EXPECT_THROW(ComposeWallpaper(picture.Graphic(), style, 320, 200, out, nullptr, nullptr), Exception);
        EXPECT_EQ(ReadFileBytes(out), "previous wallpaper");
    }
}

// In every set of loops the processor has.
TEST(ComposeFromRows, StyleFourMatchesThePerPixelDefinition)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Noise(300, 200, 3));
    ASSERT_FALSE(path.empty());
    // The reference: the picture drawn at its own size, then resampled by the literal routine. It
    // is made once, outside the limits set in the loop below.
    TBitmapEx literal;
    {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(path);
        literal.SetWidth(jpeg.Width());
        literal.SetHeight(jpeg.Height());
        literal.Draw(0, 0, &jpeg);
    }
    ResampleBitmapLiteral(literal, 1000, 700, true);
    for (TLoops loops : AvailableLoops()) {
        SCOPED_TRACE(static_cast<int>(loops));
        // Holds the limit until the end of this round. It needs a name, as an unnamed object would
        // lift the limit at once, and it stands before the load so that decoding comes under it
        // too.
        const TLoopsLimit limit(loops);
        TJPEGImage jpeg;
        jpeg.LoadFromFile(path);
        TBitmapEx streamed;
        ComposeWallpaperBitmap(streamed, &jpeg, dsFitCenterHQ, 1000, 700, nullptr);
        EXPECT_EQ(streamed.Image(), literal.Image());
    }
}

// A way to damage a file. The function changes the bytes in place and returns whether it could,
// which the test asserts, since an undamaged file would raise nothing.
struct TDamage {
    const char* name;
    std::vector<std::string> options;
    bool (*damage)(std::string&);
};

class ComposeDamaged : public ::testing::TestWithParam<TDamage> {};

TEST_P(ComposeDamaged, RaiseTheErrorOfTheWholePictureAndWriteNothing)
{
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(200, 150), GetParam().options);
    ASSERT_FALSE(path.empty());
    std::string data = ReadFileBytes(path);
    ASSERT_TRUE(GetParam().damage(data));
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // What today's path meets: the whole decode at the first draw raises.
        TJPEGImage reference;
        // The damage must lie beyond what loading looks at: this call is outside the try, and so
        // is the load in Compose.
        reference.LoadFromData(data);
        std::string expected;
        try {
            (void)reference.FullImage();
        } catch (const EJPEG& e) {
            expected = e.Message();
        }
        // An empty message would mean that the whole decode raised nothing, and there would be no
        // error to compare with.
        ASSERT_FALSE(expected.empty());
        // Started without a whole decode, so the error is met on the way through the rows and must
        // still carry the whole decode's message.
        const TRun run = Compose(data, style, 320, 200, false, dir);
        EXPECT_TRUE(run.failed);
        EXPECT_EQ(run.file, expected);
        // The failure is known before anything is reported, so the caller sees neither a progress
        // text nor a change of pointer.
        EXPECT_TRUE(run.texts.empty());
        EXPECT_TRUE(run.cursor.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, ComposeDamaged,
                         ::testing::Values(TDamage{"SecondScan", {"-progressive"}, testpictures::BreakSecondScan},
                                           TDamage{"FrameHeaderAtTheEnd", {}, testpictures::DuplicateFrameHeaderAtTheEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts what lies directly in the folder, a link as one entry. A temporary file left behind
// raises the number by one.
int FolderEntries(const TTempDir& dir)
{
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    return entries;
}

TEST(ComposeFromRows, WrittenWhileMadeFailAsTheWholeSaveDoes)
{
    // Every style writes its rows while it makes them; the errors and what stays on
    // disk are those of the whole picture saved afterwards.
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string good = ReadFileBytes(testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(400, 300)));
    std::string damaged = ReadFileBytes(testpictures::MakeJPEG(dir, "q.jpg", testpictures::Gradient(400, 300),
                                                               {"-progressive"}));
    ASSERT_TRUE(testpictures::BreakSecondScan(damaged));
    // The folder in this path is not there, so the file cannot be created.
    const std::string missing = dir.File("missing/w.bmp");
    const std::string folder = dir.MakeDir("folder.bmp");
    // A link is written through in place, so it must not be touched before the end.
    const std::string real = dir.Write("real.bmp", "previous wallpaper");
    const std::string link = dir.File("link.bmp");
    // The target is relative, so it is looked up beside the link itself.
    ASSERT_EQ(symlink("real.bmp", link.c_str()), 0);
    // Counted after the set-up is finished, because the JPEG files, the folder and the link are
    // entries too.
    const int entries = FolderEntries(dir);
    struct TCase {
        const std::string* data;
        // The damaged picture with the missing folder has two reasons to fail. Comparing messages
        // settles that both paths report the same one.
        std::string destination;
    } const cases[] = {{&good, missing}, {&good, folder}, {&damaged, missing}, {&damaged, dir.File("w.bmp")},
                       {&damaged, link}};
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        for (const TCase& c : cases) {
            SCOPED_TRACE("style " + std::to_string(style) + ", " + c.destination);
            // Filled by the bool of the loop: 0 for the rows, 1 for the whole decode.
            std::string messages[2];
            for (bool whole : {false, true}) {
                TJPEGImage jpeg;
                jpeg.LoadFromData(*c.data);
                try {
                    // The reference: the whole decode first, then today's path.
                    if (whole)
                        (void)jpeg.FullImage();
                    ComposeWallpaper(&jpeg, style, 320, 200, c.destination, nullptr, nullptr);
                } catch (const Exception& e) {
                    messages[whole] = e.Message();
                }
                // Checked after each of the two runs, so neither path may leave a partial or
                // temporary file behind.
                EXPECT_EQ(FolderEntries(dir), entries) << "a file was left";
                EXPECT_EQ(ReadFileBytes(real), "previous wallpaper");
            }
            // Two runs that both succeeded would have equal, empty messages and pass the next
            // check.
            EXPECT_FALSE(messages[0].empty());
            EXPECT_EQ(messages[0], messages[1]);
        }
    }
}

// A picture whose rows fail part-way, after the first bands were written, and whose
// whole decode fails too.
class TFailingPicture : public TGraphic {
public:
    int Width() const override { return 600; }
    int Height() const override { return 400; }
    // Fails on each call and keeps nothing, so the composer cannot fall back on a decoded picture.
    const QImage& FullImage() const override { throw EJPEG("JPEG エラー #99"); }
    std::unique_ptr<TForwardRows> Rows() const override { return std::make_unique<TRows>(); }

    struct TRows : TForwardRows {
        int Width() const override { return 600; }
        int Height() const override { return 400; }
        const uint32_t* Row(int y) override
        {
            // Three quarters of the 400 rows are delivered first, enough for output to have been
            // produced before the error.
            if (y >= 300)
                throw EJPEG("JPEG エラー #99");
            // Each row has its own colour. From y = 255 the product runs over 24 bits, but the
            // carry lands in the alpha byte, whose bits are already set.
            row.assign(600, 0xFF000000u | uint32_t(y) * 0x010203u);
            // The pointer leads into this object's one buffer, so it holds a row just until the
            // next call replaces it.
            return row.data();
        }
        std::vector<uint32_t> row;
    };
};

TEST(ComposeFromRows, AFailurePartWayLeavesTheOldFileAndNoOther)
{
    TTempDir dir;
    const std::string regular = dir.Write("w.bmp", "previous wallpaper");
    const std::string real = dir.Write("real.bmp", "previous wallpaper");
    const std::string link = dir.File("link.bmp");
    ASSERT_EQ(symlink("real.bmp", link.c_str()), 0);
    const int entries = FolderEntries(dir);
    // One object serves every round, as it has no state that a failed apply could change.
    const TFailingPicture picture;
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        // A plain file and a link are tried in turn, and the link's target must come through
        // unchanged as well.
        for (const std::string& destination : {regular, link}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", " + destination);
            EXPECT_THROW(ComposeWallpaper(&picture, style, 300, 200, destination, nullptr, nullptr), EJPEG);
            EXPECT_EQ(ReadFileBytes(regular), "previous wallpaper");
            EXPECT_EQ(ReadFileBytes(real), "previous wallpaper");
            EXPECT_EQ(FolderEntries(dir), entries) << "a file was left";
        }
    }
}

TEST(ComposeFromRows, ASecondApplyOfADamagedFileWritesWhatTheFirstDecoded)
{
    // The whole picture is decoded once; after its error, later draws give what was
    // decoded without a further error. The rows path keeps that.
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(64, 48), {"-progressive"});
    std::string data = ReadFileBytes(path);
    ASSERT_TRUE(testpictures::BreakSecondScan(data));
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        std::string files[2];
        // Pass 0 meets the error in an apply, pass 1 in a direct whole decode. The apply that
        // follows must write the same bytes either way.
        for (int pass = 0; pass < 2; ++pass) {
            TJPEGImage jpeg;
            jpeg.LoadFromData(data);
            if (pass == 1)
                EXPECT_THROW((void)jpeg.FullImage(), EJPEG);
            else
                EXPECT_THROW(ComposeWallpaper(&jpeg, style, 320, 200, dir.File("w.bmp"), nullptr, nullptr), EJPEG);
            // This has to be the same object as before, because what was decoded up to the error
            // is kept inside it.
            ComposeWallpaper(&jpeg, style, 320, 200, dir.File("w.bmp"), nullptr, nullptr);
            files[pass] = ReadFileBytes(dir.File("w.bmp"));
        }
        EXPECT_TRUE(files[0] == files[1]);
    }
}

// A picture whose rows fail part-way while it is not decoded whole, and whose whole
// decode fails once, as a decoder's does, keeping the rows before the error.
class TDamagedPicture : public TGraphic {
public:
    // With rows true the first apply goes through Rows; with false it has to use FullImage from
    // the start, which makes the reference.
    explicit TDamagedPicture(bool rows) : rows_(rows) {}
    int Width() const override { return 130; }
    int Height() const override { return 90; }
    const QImage& FullImage() const override
    {
        // After the one failure, later calls give the kept image and raise nothing.
        if (decoded_)
            return image_;
        // Set before the throw, so that the failure is remembered.
        decoded_ = true;
        image_ = QImage(130, 90, QImage::Format_RGB32);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 130; ++x)
                image_.setPixel(x, y, Pixel(x, y));
        // The number differs from the 97 raised by the rows, so the test can tell which of the two
        // errors reached the caller.
        throw EJPEG("JPEG エラー #98");
    }
    std::unique_ptr<TForwardRows> Rows() const override
    {
        // Once the whole decode has run no rows are offered, so the next apply draws the kept
        // image and does not meet the row error again.
        return rows_ && !decoded_ ? std::make_unique<TRows>() : nullptr;
    }

private:
    // Shared by the image and the rows, so both paths see the same pixels. The rows from 70 on are
    // black in the kept image and are the ones Row refuses.
    static uint32_t Pixel(int x, int y) { return y < 70 ? qRgb(x, y, x ^ y) : qRgb(0, 0, 0); }
    struct TRows : TForwardRows {
        int Width() const override { return 130; }
        int Height() const override { return 90; }
        const uint32_t* Row(int y) override
        {
            if (y >= 70)
                throw EJPEG("JPEG エラー #97");
            row.resize(130);
            for (int x = 0; x < 130; ++x)
                row[std::size_t(x)] = Pixel(x, y);
            return row.data();
        }
        std::vector<uint32_t> row;
    };

    bool rows_;
    // Mutable, with the image below, because FullImage is const and still has to record its one
    // decode.
    mutable bool decoded_ = false;
    mutable QImage image_;
};

TEST(ComposeFromRows, AFailurePartWayRaisesTheWholeDecodesErrorAndTheNextApplyWritesWhatItKept)
{
    TTempDir dir;
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        std::string files[2];
        for (bool rows : {true, false}) {
            // A new picture for each path, used for both applies below, since the second depends
            // on what the first left in it.
            const TDamagedPicture picture(rows);
            const std::string path = dir.Write("w.bmp", "previous wallpaper");
            try {
                ComposeWallpaper(&picture, style, 320, 200, path, nullptr, nullptr);
                ADD_FAILURE() << "no error";
            } catch (const EJPEG& e) {
                // Even where the rows raised 97, the error of the whole decode must come out, so
                // the composer has to run that decode after the rows fail.
                EXPECT_EQ(e.Message(), "JPEG エラー #98");
            }
            EXPECT_EQ(ReadFileBytes(path), "previous wallpaper");
            ComposeWallpaper(&picture, style, 320, 200, path, nullptr, nullptr);
            files[rows] = ReadFileBytes(path);
        }
        // More than the 54 bytes of headers, so that two files without pixels cannot pass as
        // equal.
        EXPECT_GT(files[1].size(), 54u);
        EXPECT_TRUE(files[0] == files[1]);
    }
}

// Adds the blocks in use on the heap to those mapped on their own. Large blocks such as a
// picture's usually come from a mapping and would be missed by the first figure alone.
std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

TEST(ComposeFromRows, NothingOfThePictureStaysAfterTheApply)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator does not fill in mallinfo2";
#endif
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(2000, 1500));
    // 12,000,000 bytes at 4 per pixel. The first check below allows an eighth of that, 1,500,000,
    // for small things that stay.
    const std::size_t picture = 2000u * 1500u * 4u;
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(path);
        // Taken after the load, so the compressed data is in both figures and cancels out.
        const std::size_t before = HeapInUse();
        ComposeWallpaper(&jpeg, style, 320, 200, dir.File("w.bmp"), nullptr, nullptr);
        const std::size_t after = HeapInUse();
        EXPECT_LT(after, before + picture / 8) << "style " << style;
        // The measure sees a kept picture: the whole decode stays with it.
        (void)jpeg.FullImage();
        // At least 10,800,000 bytes must appear once the picture is kept. Without this, a count
        // blind to such memory would pass the check above.
        EXPECT_GE(HeapInUse(), after + picture * 9 / 10) << "style " << style;
    }
}

TEST(ComposeFromRows, StylesThatWriteThePictureHoldNoneOfIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow and quarantine are part of every peak";
#endif
    if (!testpictures::HaveTool("/usr/bin/cjpeg"))
        GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
    TTempDir dir;
    const int w = 3001, h = 2000;
    const std::string path = testpictures::MakeJPEG(dir, "p.jpg", testpictures::Gradient(w, h));
    const long pictureKiB = long(w) * h * 4 / 1024;
    // These styles write the picture at its own size, whatever the screen's, as the file size
    // checked below confirms.
    for (TDisplayStyle style : {dsCenter, dsTile, dsStretch}) {
        SCOPED_TRACE("style " + std::to_string(style));
        TJPEGImage jpeg;
        jpeg.LoadFromFile(path);
        std::string grown;
        // In a child, so that the high-water mark is this apply's alone.
        ASSERT_TRUE(RunIsolated(
            [&] {
                // The resident memory at the start, which already includes the loaded file, is
                // taken off the peak.
                const long before = ProcessStatus("VmRSS");
                // Writing 5 resets the process's peak to its present size, so earlier use does not
                // count. The unnamed stream closes at the end of the statement, which puts the
                // write before the apply.
                std::ofstream("/proc/self/clear_refs") << "5";
                ComposeWallpaper(&jpeg, style, 1920, 1080, dir.File("w.bmp"), nullptr, nullptr);
                // The child's memory is not shared with the test, so the growth in KiB comes back
                // as text and is parsed below.
                return std::to_string(ProcessStatus("VmHWM") - before);
            },
            120000, grown));
        // Shows that the child wrote the whole file, as an apply that did little would also use
        // little memory.
        EXPECT_EQ(ReadFileBytes(dir.File("w.bmp")).size(), 54u + std::size_t(w) * h * 4);
        // The decoder's ring of rows, a band of the file, the decoder's buffers and stack.
        EXPECT_LE(std::stol(grown), pictureKiB / 4) << "picture " << pictureKiB << " KiB";
    }
}

TEST(ComposeFromRows, ThreadCountsGiveTheSameFileAndTexts)
{
    // A picture in memory takes the whole-picture path, whose rows are split over threads.
    TTempDir dir;
    const TImageGraphic picture(testpictures::Noise(1234, 777, 9));
    for (TDisplayStyle style : {dsFitCenter, dsFitCenterHQ}) {
        TRun first;
        // The 1 has to come first, because its run is the reference for the others.
        for (int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", " + std::to_string(threads) + " threads");
            SetRowThreads(threads);
            TRun run;
            ComposeWallpaper(
                &picture, style, 1000, 600, dir.File("w.bmp"), [&](const std::string& t) { run.texts.push_back(t); },
                nullptr);
            run.file = ReadFileBytes(dir.File("w.bmp"));
            if (threads == 1) {
                first = run;
                continue;
            }
            EXPECT_TRUE(run.file == first.file) << "the files differ";
            EXPECT_EQ(run.texts, first.texts);
        }
    }
    // The count is global and would outlast this test, so it is put back to 0 for whatever runs
    // next.
    SetRowThreads(0);
}

}  // namespace
}  // namespace minateru
