// SPDX-License-Identifier: GPL-2.0-or-later
// The preview update on the real browser controls over real picture files: what it
// shows, the buttons, the invalid-picture message and the nested runs it causes.
#include "browser/preview.h"

#include "browser/browser.h"
#include "platform/files/drives.h"
#include "graphics/display/display.h"
#include "graphics/readers/qt_decode.h"
#include "platform/core/errors.h"
#include "support/bmp_files.h"
#include "support/kind_files.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/time.h>
#include <unistd.h>

namespace minateru {

using namespace testpictures;

namespace {

const std::string kFilter =
    "全ての画像(*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|ビットマップ(*.bmp)|*.bmp|JPEG画像(*.jpeg,*jpg)|*.jpeg;*jpg";

// Headers declaring w × h at 24 bits, and no pixels.
std::string BmpHeader(int32_t w, int32_t h)
{
    return BmpHeaders(w, h, 24);
}

std::string WmfRecord(unsigned function, std::initializer_list<unsigned> words)
{
    std::string r = Le32(uint32_t(3 + words.size())) + Le16(function);
    for (unsigned w : words)
        r += Le16(w);
    return r;
}

// A placeable metafile of w × h units at 96 an inch: a window and one rectangle.
std::string Wmf(unsigned w, unsigned h)
{
    const std::string records = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {h, w}) +
                                WmfRecord(0x041B, {h, w, 0, 0}) + WmfRecord(0, {});
    const std::string header =
        Le16(1) + Le16(9) + Le16(0x0300) + Le32(uint32_t(9 + records.size() / 2)) + Le16(0) + Le32(7) + Le16(0);
    std::string p = Le32(0x9AC6CDD7) + Le16(0) + Le16(0) + Le16(0) + Le16(w) + Le16(h) + Le16(96) + Le32(0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < p.size(); i += 2)
        sum ^= unsigned(uint8_t(p[i])) | unsigned(uint8_t(p[i + 1])) << 8;
    return p + Le16(sum) + header + records;
}

std::string EmfRecord(uint32_t type, std::initializer_list<uint32_t> values)
{
    std::string r = Le32(type) + Le32(uint32_t(8 + 4 * values.size()));
    for (uint32_t v : values)
        r += Le32(v);
    return r;
}

// An enhanced metafile of w × h pixels at 96 dots an inch with one rectangle.
std::string Emf(int w, int h)
{
    const std::string records = EmfRecord(43, {0, 0, uint32_t(w / 2), uint32_t(h)}) + EmfRecord(14, {0, 16, 20});
    std::string header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(uint32_t(w - 1)) + Le32(uint32_t(h - 1)) +
                         Le32(0) + Le32(0) + Le32(uint32_t(w * 2540 / 96)) + Le32(uint32_t(h * 2540 / 96)) +
                         Le32(0x464D4520) + Le32(0x10000) + Le32(0) + Le32(3) + Le16(0) + Le16(0) + Le32(0) +
                         Le32(0) + Le32(0) + Le32(1920) + Le32(1080) + Le32(508) + Le32(286);
    header.replace(48, 4, Le32(uint32_t(header.size() + records.size())));
    return header + records;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        pics = dir.MakeDir("pics");
        dir.MakeDir("pics/album.bmp");
        Bmp("pics/good.bmp", 100, 20);
        dir.Write("pics/a.bmp", "This is a text file, not a bitmap.\n");
        dir.Write("pics/empty.bmp", "");
        dir.Write("pics/big.bmp", BmpHeader(100000, 100000));
        ASSERT_FALSE(MakeJPEG(dir, "pics/sea.jpg", Gradient(1024, 768)).empty());
        ASSERT_FALSE(MakeJPEG(dir, "pics/photo.jpeg", Gradient(64, 48)).empty());
        dir.Write("pics/xjpg", ReadFileBytes(dir.File("pics/photo.jpeg")));
        dir.Write("pics/badhead.jpg", "\xFF\xD8\xFF\xE0 this header breaks off");

        fileList = std::make_unique<TFileListBox>();
        drives = std::make_unique<TDriveComboBox>();
        dirList = std::make_unique<TDirectoryListBox>();
        filter = std::make_unique<TFilterComboBox>();
        drives->SetDirList(dirList.get());
        dirList->SetFileList(fileList.get());
        filter->SetFileList(fileList.get());
        filter->SetFilter(kFilter);

        // The frame of the window: 279 × 99 with a border of two pixels, so a client
        // area of 275 × 95.
        panel = std::make_unique<QWidget>();
        panel->setContentsMargins(2, 2, 2, 2);
        panel->resize(279, 99);
        image = new TImage(panel.get());
        image->SetStretch(true);
        image->setGeometry(3, 2, 116, 69);
        browser = std::make_unique<TBrowser>(*drives, *dirList, *fileList, *filter);
        preview = std::make_unique<TPreviewPane>(
            *browser, *panel, *image, label, doButton, addFileButton, [this](std::string_view text) {
                minateru::MessageBox(text);
                messages.emplace_back(text);
                if (duringMessage)
                    duringMessage();
            });
        QObject::connect(fileList.get(), &TFileListBox::Change, [this] { preview->Update(); });

        dirList->SetDirectory(pics);
        // The start-up filter step, then the list's first reading.
        filter->SetItemIndex(0);
        fileList->SetMask(filter->Mask());
        fileList->Items();
    }

    void TearDown() override
    {
        preview.reset();
        browser.reset();
        panel.reset();
        filter.reset();
        dirList.reset();
        drives.reset();
        fileList.reset();
        ASSERT_EQ(chdir(before.c_str()), 0);
    }

    void Bmp(const std::string& name, int w, int h)
    {
        QImage picture = Gradient(w, h);
        ASSERT_TRUE(picture.save(QString::fromStdString(dir.File(name)), "BMP"));
    }

    // The filter item the user picks, which sets the list's mask.
    void UseFilter(int index)
    {
        filter->SetItemIndex(index);
        fileList->SetMask(filter->Mask());
    }

    // The user moves the selection to the entry text.
    void UserMovesTo(const std::string& text)
    {
        const auto& items = fileList->Items();
        const auto at = std::find(items.begin(), items.end(), text);
        ASSERT_NE(at, items.end()) << text;
        fileList->setCurrentIndex(fileList->model()->index(int(at - items.begin()), 0));
    }
    // ... and the selection stays there.
    void UserSelects(const std::string& text)
    {
        UserMovesTo(text);
        ASSERT_EQ(fileList->SelectedFilePath(), pics + "/" + text);
    }

    // Panel1Resize: the frame gets its new size and the change handler runs.
    void Panel1Resize(int width, int height)
    {
        panel->resize(width, height);
        preview->Update();
    }

    bool ButtonsEnabled() const { return doButton.isEnabled() && addFileButton.isEnabled(); }
    bool ButtonsDisabled() const { return !doButton.isEnabled() && !addFileButton.isEnabled(); }
    std::string Info() const { return label.text().toStdString(); }

    TTempDir dir;
    std::string before, pics;
    std::unique_ptr<TFileListBox> fileList;
    std::unique_ptr<TDriveComboBox> drives;
    std::unique_ptr<TDirectoryListBox> dirList;
    std::unique_ptr<TFilterComboBox> filter;
    std::unique_ptr<QWidget> panel;
    TImage* image = nullptr;
    QLabel label;
    QPushButton doButton, addFileButton;
    std::unique_ptr<TBrowser> browser;
    std::unique_ptr<TPreviewPane> preview;
    TMessageBoxRecorder boxes;
    std::vector<std::string> messages;
    std::function<void()> duringMessage;
};

TEST_F(PreviewTest, FirstReadingDisablesTheButtonsAndShowsNothing)
{
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(image->Graphic(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, SelectedPictureIsFittedNamedAndEnablesTheButtons)
{
    UserSelects("sea.jpg");
    EXPECT_EQ(Info(), "sea.jpg  1024 X 768");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_TRUE(messages.empty());
    // The client area starts 2 pixels in; the fit puts the image at 75, 1 of it.
    EXPECT_EQ(image->geometry(), QRect(2 + 75, 2 + 1, 124, 93));
    // Every resize loads again and fits into the new frame.
    Panel1Resize(279 + 100, 99 + 300);
    EXPECT_EQ(image->geometry(), QRect(2 + 1, 2 + 1 + (393 - 279) / 2, 373, 279));
    EXPECT_EQ(image->Picture().Width(), 1024);
}

TEST_F(PreviewTest, EveryPictureKindPreviews)
{
    dir.MakeDir("other");
    ASSERT_TRUE(Gradient(32, 16).save(QString::fromStdString(dir.File("other/i.ico")), "ICO"));
    dir.Write("other/m.wmf", Wmf(40, 20));
    dir.Write("other/e.emf", Emf(30, 60));
    Bmp("other/B.BMP", 7, 5);
    struct TCase {
        std::string path, info;
    } cases[] = {
        {pics + "/good.bmp", "good.bmp  100 X 20"},   {pics + "/photo.jpeg", "photo.jpeg  64 X 48"},
        {dir.File("other/B.BMP"), "B.BMP  7 X 5"},     {dir.File("other/i.ico"), "i.ico  32 X 16"},
        {dir.File("other/m.wmf"), "m.wmf  40 X 20"},   {dir.File("other/e.emf"), "e.emf  30 X 60"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        // A dropped file: selected even where the filter does not list it.
        fileList->SelectFilePath(c.path);
        EXPECT_EQ(Info(), c.info);
        EXPECT_TRUE(ButtonsEnabled());
        ASSERT_NE(image->Graphic(), nullptr);
        EXPECT_FALSE(image->Graphic()->Empty());
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST_F(PreviewTest, EveryNewKindPreviewsUprightWithTransparencyOverBlack)
{
    using namespace kindfiles;
    SetScreenSizeOverride(640, 480);
    dir.MakeDir("new");
    const QImage clear = Transparent(24, 12);
    QImage red(24, 12, QImage::Format_ARGB32), blue = red;
    red.fill(qRgb(255, 0, 0));
    blue.fill(qRgb(0, 0, 255));
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' %s><rect x='20' y='6' width='4' height='6' "
                            "fill='white'/></svg>";
    const auto svgWith = [&svg](const std::string& size) { return FormatText(svg, {size}); };
    struct TCase {
        std::string name, file, info;
        bool clearBlock;  // the picture has the clear block of Transparent()
    } cases[] = {
        {"t.png", Png(clear), "t.png  24 X 12", true},
        // Stored turned, with the orientation that turns it back.
        {"turned.png", WithPngChunk(Png(StoredFor(clear, 6)), "eXIf", ExifBlock(6)), "turned.png  24 X 12", true},
        {"photo.jpg", WithJpegExif(Encoded(Gradient(400, 200), "JPEG", 90), 6), "photo.jpg  200 X 400", false},
        {"anim.gif", Gif({red, blue}), "anim.gif  24 X 12", false},
        {"t.webp", Webp(clear), "t.webp  24 X 12", true},
        {"t.tif", Tiff(clear, 0), "t.tif  24 X 12", true},
        {"sized.svg", svgWith("width='24' height='12'"), "sized.svg  24 X 12", true},
        {"unsized.svg", svgWith("viewBox='0 0 24 12'"), "unsized.svg  640 X 480", false},
        {"t.heic", Heif(clear, heif_compression_HEVC), "t.heic  24 X 12", true},
        {"t.avif", Heif(clear, heif_compression_AV1), "t.avif  24 X 12", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("new/" + c.name, c.file);
        fileList->SelectFilePath(path);
        ASSERT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(Info(), c.info);
        EXPECT_TRUE(ButtonsEnabled());
        if (!c.clearBlock)
            continue;
        // The clear block of the picture's bottom right quarter, as the frame shows it.
        const QImage shown = image->grab().toImage();
        const QPoint at(shown.width() * 13 / 24, shown.height() * 10 / 12);
        EXPECT_EQ(shown.pixel(at) & 0xFFFFFFu, 0u) << at.x() << "," << at.y();
    }
    SetScreenSizeOverride(0, 0);
}

TEST_F(PreviewTest, AMissingReaderSaysWhichPackageToInstall)
{
    dir.MakeDir("new");
    const std::string path = dir.Write("new/a.webp", kindfiles::Webp(Gradient(8, 8)));
    HideQtReaderForTests("webp");
    fileList->SelectFilePath(path);
    HideQtReaderForTests("");
    EXPECT_EQ(messages, std::vector<std::string>{
                            path + "\rWebP 画像を読み込むには、パッケージ qt6-image-formats-plugins が必要です"});
    EXPECT_TRUE(ButtonsDisabled());
}

TEST_F(PreviewTest, NoFileKeepsThePictureAndDisablesTheButtons)
{
    UserSelects("good.bmp");
    const QRect bounds = image->geometry();
    const TGraphic* shown = image->Graphic();

    UserSelects("[album.bmp]");
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(Info(), "good.bmp  100 X 20");
    EXPECT_EQ(image->Graphic(), shown);
    EXPECT_EQ(image->geometry(), bounds);

    UserSelects("photo.jpeg");
    ASSERT_TRUE(ButtonsEnabled());
    ASSERT_EQ(unlink(dir.File("pics/photo.jpeg").c_str()), 0);
    Panel1Resize(300, 120);  // the selected file is gone
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(Info(), "photo.jpeg  64 X 48");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, UnreadableListedFileShowsTheMessageAndTheListGoesBackToThePictureShown)
{
    UseFilter(1);
    UserSelects("good.bmp");
    const QRect bounds = image->geometry();
    const TGraphic* shown = image->Graphic();

    UserMovesTo("a.bmp");
    const std::string text = pics + "/a.bmp\r は有効な画像ファイルではありません";
    ASSERT_EQ(messages, std::vector<std::string>{text});
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Caption, "ミナテル");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::None);
    // The filter's mask is the list's already, so the list is not read again; the
    // selection names the file that the preview, the info line and the apply keep.
    EXPECT_EQ(fileList->Mask(), "*.bmp");
    EXPECT_EQ(fileList->SelectedFilePath(), pics + "/good.bmp");
    EXPECT_EQ(fileList->currentIndex().data().toString(), "a.bmp") << "the focus frame stays";
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(image->Graphic(), shown);
    EXPECT_EQ(image->geometry(), bounds);
    EXPECT_EQ(Info(), "good.bmp  100 X 20");

    Panel1Resize(300, 200);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(image->Graphic(), shown);
}

TEST_F(PreviewTest, PictureShownThatTurnsUnreadableGivesTheMessageOnEveryUpdate)
{
    UseFilter(1);
    UserSelects("good.bmp");
    const TGraphic* shown = image->Graphic();
    dir.Write("pics/good.bmp", "no longer a bitmap");

    Panel1Resize(300, 200);
    Panel1Resize(310, 210);
    EXPECT_EQ(messages, std::vector<std::string>(2, pics + "/good.bmp\r は有効な画像ファイルではありません"));
    EXPECT_EQ(fileList->SelectedFilePath(), pics + "/good.bmp");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(image->Graphic(), shown);
    EXPECT_EQ(Info(), "good.bmp  100 X 20");
}

TEST_F(PreviewTest, UnloadableFilesGiveTheMessage)
{
    struct TCase {
        int filterItem;
        const char* entry;
    } cases[] = {
        {2, "xjpg"},         // listed by "*jpg", but no extension
        {0, "badhead.jpg"},  // the header breaks off
        {1, "big.bmp"},      // declares a picture too large to hold
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.entry);
        messages.clear();
        UseFilter(c.filterItem);
        UserSelects(c.entry);
        EXPECT_EQ(messages, std::vector<std::string>{pics + "/" + c.entry + "\r は有効な画像ファイルではありません"});
        EXPECT_EQ(fileList->SelectedFilePath(), pics + "/" + c.entry);
        EXPECT_EQ(image->Graphic(), nullptr);
    }
}

TEST_F(PreviewTest, DroppedUnknownKindRestoresTheFilterWithNothingSelected)
{
    UserSelects("good.bmp");
    const TGraphic* shown = image->Graphic();
    dir.MakeDir("other");
    const std::string gif = dir.Write("other/a.gif", "GIF89a");
    int updates = 0;
    QObject::connect(fileList.get(), &TFileListBox::Change, [&] { ++updates; });

    fileList->SelectFilePath(gif);
    EXPECT_EQ(messages, std::vector<std::string>{gif + "\r は有効な画像ファイルではありません"});
    // The nested run of the mask's new reading disabled the buttons.
    EXPECT_EQ(fileList->Mask(), "*.bmp;*.jpeg;*.jpg");
    EXPECT_EQ(fileList->Directory(), dir.File("other"));
    EXPECT_EQ(fileList->ItemIndex(), -1);
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(image->Graphic(), shown);
    EXPECT_GE(updates, 4);
}

TEST_F(PreviewTest, ResizesWhileTheMessageIsOpenOpenNoFurtherBox)
{
    UseFilter(1);
    duringMessage = [this] {
        Panel1Resize(400, 300);
        Panel1Resize(401, 301);
    };
    UserSelects("a.bmp");
    EXPECT_EQ(messages.size(), 1u);
    duringMessage = nullptr;
    Panel1Resize(402, 302);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(PreviewTest, DamagedJPEGDataStillPreviews)
{
    // Cut in the middle of the compressed data: the header is sound.
    std::string data = ReadFileBytes(dir.File("pics/sea.jpg"));
    data.resize(data.size() / 2);
    dir.Write("pics/cut.jpg", data);
    fileList->Update();
    UserSelects("cut.jpg");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(Info(), "cut.jpg  1024 X 768");
}

TEST_F(PreviewTest, EmptyPictureIsShownEmptyWithNothingToApply)
{
    UserSelects("good.bmp");
    UserSelects("empty.bmp");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Info(), "empty.bmp  0 X 0");
    EXPECT_TRUE(ButtonsDisabled());
    ASSERT_NE(image->Graphic(), nullptr);
    EXPECT_TRUE(image->Graphic()->Empty());
    EXPECT_EQ(image->geometry(), QRect(2 + 137, 2 + 47, 0, 0));
    // The next picture brings the buttons back.
    UserSelects("good.bmp");
    EXPECT_TRUE(ButtonsEnabled());
}

// The picture's graphic is replaced by every load; the same generation means the
// update opened the file but did not load it again.
TEST_F(PreviewTest, UnchangedFilesAreOpenedButNotLoadedAgain)
{
    UserSelects("good.bmp");
    const uint64_t loaded = image->Picture().Generation();
    Panel1Resize(400, 300);
    Panel1Resize(300, 100);
    EXPECT_EQ(image->Picture().Generation(), loaded);
    EXPECT_EQ(image->geometry(), QRect(2 + 1, 2 + (94 - 58) / 2 + 1, 294, 58));
    EXPECT_EQ(Info(), "good.bmp  100 X 20");

    // New bytes of the same size: decoded, and the new picture shown.
    {
        QImage other = Gradient(100, 20).mirrored(true, false);
        ASSERT_TRUE(other.save(QString::fromStdString(dir.File("pics/good.bmp")), "BMP"));
    }
    Panel1Resize(310, 100);
    EXPECT_NE(image->Picture().Generation(), loaded);
    EXPECT_EQ(image->Graphic()->FullImage().pixel(0, 0), Gradient(100, 20).mirrored(true, false).pixel(0, 0));

    // Another size under the same name: its own size in the info line.
    Bmp("pics/good.bmp", 50, 40);
    Panel1Resize(320, 100);
    EXPECT_EQ(Info(), "good.bmp  50 X 40");

    // A JPEG is read at each decode, so its bytes are not kept to compare: the same
    // bytes with a new time stamp are loaded again.
    UserSelects("sea.jpg");
    uint64_t sea = image->Picture().Generation();
    Panel1Resize(325, 100);
    EXPECT_EQ(image->Picture().Generation(), sea);
    ASSERT_EQ(utimes(dir.File("pics/sea.jpg").c_str(), nullptr), 0);
    dir.Write("pics/sea.jpg", ReadFileBytes(dir.File("pics/sea.jpg")));
    Panel1Resize(330, 100);
    EXPECT_NE(image->Picture().Generation(), sea);
    EXPECT_EQ(Info(), "sea.jpg  1024 X 768");
    sea = image->Picture().Generation();

    // A file that fails still fails on every update, after a good picture of its name.
    dir.Write("pics/sea.jpg", "\xFF\xD8\xFF\xE0 this header breaks off");
    Panel1Resize(340, 100);
    Panel1Resize(350, 100);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(image->Picture().Generation(), sea);
    EXPECT_TRUE(messages.empty() || messages.back() == pics + "/sea.jpg\r は有効な画像ファイルではありません");
}

}  // namespace

}  // namespace minateru
