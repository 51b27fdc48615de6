// SPDX-License-Identifier: GPL-2.0-or-later
// The window against a hostile file system: the disk full while the wallpaper, the
// hive or the settings are written, destinations that cannot be written, files and
// folders that vanish, names that are not UTF-8, over-long paths, huge folders and
// extreme picture shapes. Nothing is lost, the platform's message is shown.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display/display.h"
#include "graphics/picture/graphic.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "support/bmp_files.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"
#include "widgets/status_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace minateru {

namespace fs = std::filesystem;

namespace {
// Files of this process may grow to bytes only, as on a full disk: a write past it
// fails with EFBIG instead of raising SIGXFSZ. Restored on destruction.
class TFileSizeLimit {
public:
    // The signal is ignored before the limit drops, so no write can end the process in between.
    // Just the soft limit changes: an ordinary process may raise that again up to the hard limit,
    // but could not raise a lowered hard limit.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the opposite order: the old limit returns first, while the signal is still
    // ignored.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// The same size gives the same bytes again, so a test can compare a file with a second call
// instead of keeping a copy.
std::string Bmp(int width, int height)
{
    return SolidBmp(width, height, 0xC81E5A);
}

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenSizeOverride(320, 240);
        RemoveHive();
        settings = dir.File("minateru.ini");
        form = std::make_unique<TMainForm>(settings);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        destination = dir.File("wall.bmp");
        form->Destination->setText(QString::fromStdString(destination));
    }
    void TearDown() override
    {
        form.reset();
        SetScreenSizeOverride(0, 0);
    }
    void LoadPicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        form->Image1->Picture().SetGraphic(std::make_unique<TImageGraphic>(image));
        form->DoButton->setEnabled(true);
    }
    void Apply(int style)
    {
        form->ShowType->setCurrentIndex(style);
        QTest::mouseClick(form->DoButton, Qt::LeftButton);
    }
    std::string Box(std::size_t i = 0) const
    {
        return i < boxes.Records().size() ? boxes.Records()[i].Text : std::string("(no box)");
    }

    TMessageBoxRecorder boxes;
    TTempDir dir, pictures;
    std::string settings, destination;
    std::unique_ptr<TMainForm> form;
};
}  // namespace

// At 24 bits the picture takes 54 + 64 * 3 * 40 = 7734 bytes, well over the limit of 4096, so the
// write breaks off midway. The old file must survive that with its bytes unchanged, which writing
// over it in place would not allow.
TEST_F(FaultTest, DiskFullWhileTheWallpaperIsWritten)
{
    const std::string old = Bmp(2, 2);
    dir.Write("wall.bmp", old);
    WriteHive("\"TileWallpaper\"=\"1\"\r\n\"Wallpaper\"=\"/old/wall.bmp\"");
    LoadPicture(64, 40);
    {
        // The limit ends with this block, so the checks below run without it.
        TFileSizeLimit full(4096);
        Apply(1);
    }
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(Box(), "ストリームへの書き込みエラー.");
    EXPECT_EQ(ReadFileBytes(destination), old);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"wall.bmp"})) << "no temporary file left";
    std::string wallpaper;
    EXPECT_TRUE(ReadDesktopWallpaper(wallpaper));
    EXPECT_EQ(wallpaper, "/old/wall.bmp");
    EXPECT_EQ(ReadDesktopStyle(), dsTile);
}

TEST_F(FaultTest, DiskFullWhileTheHiveIsWritten)
{
    WriteHive("\"Padding\"=\"" + std::string(8000, 'x') + "\"\r\n\"TileWallpaper\"=\"1\"\r\n\"Wallpaper\"=\"/old/wall.bmp\"");
    const std::string hive = ReadFileBytes(HivePath());
    LoadPicture(4, 4);
    {
        TFileSizeLimit full(4096);
        Apply(3);
    }
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(Box(), "'TileWallpaper' の設定に失敗しました.");
    EXPECT_EQ(ReadFileBytes(HivePath()), hive);
    EXPECT_EQ(FolderNames(fs::path(HivePath()).parent_path().string()),
              (std::vector<std::string>{"apply.lock", "registry.reg"}));
}

TEST_F(FaultTest, DiskFullWhileTheSettingsAreSaved)
{
    const std::string old = "[BookMarks]\r\nCount=1\r\n0=" + pictures.Path() + "/\r\n[Other]\r\nPadding=" +
                            std::string(8000, 'x') + "\r\n";
    dir.Write("minateru.ini", old);
    form = std::make_unique<TMainForm>(settings);
    form->show();
    ASSERT_EQ(form->Bookmarks().Count(), 2);
    // A change, or a close that cannot write would lose nothing and just close.
    form->Bookmarks().Append(pictures.Path() + "/added/");
    {
        TFileSizeLimit full(4096);
        EXPECT_FALSE(form->close());
    }
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(Box(), settings + " に書き込めません.");
    EXPECT_EQ(ReadFileBytes(settings), old);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Bookmarks().Count(), 3) << "the list stays as it was for the next close";
    EXPECT_TRUE(form->close());
    EXPECT_NE(ReadFileBytes(settings).find("0=" + pictures.Path() + "/"), std::string::npos);
}

// Another program that keeps the settings file locked: the close waits with the busy
// pointer and says why in the status line, then writes nothing, says so and keeps
// the window open with its list.
TEST_F(FaultTest, SettingsFileLockedForEverByAnotherProgram)
{
    const std::string old = "[BookMarks]\r\nCount=1\r\n0=" + pictures.Path() + "/\r\n";
    dir.Write("minateru.ini", old);
    form = std::make_unique<TMainForm>(settings);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Bookmarks().Append(pictures.Path() + "/added/");
    struct TPainted : QObject {
        const TStatusBar* bar;
        std::vector<std::pair<std::string, bool>> texts;  // the text, and whether the pointer was busy
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                texts.emplace_back(bar->SimpleText(), Application::BusyCursor());
            return false;
        }
    } painted;
    painted.bar = form->StatusBar1;
    form->StatusBar1->installEventFilter(&painted);
    std::optional<TFileLock> holder(std::in_place, settings);
    ASSERT_TRUE(holder->Locked());

    EXPECT_FALSE(form->close());
    form->StatusBar1->removeEventFilter(&painted);
    const std::pair<std::string, bool> waiting{"ほかのプログラムが " + settings + " を使い終わるのを待っています", true};
    EXPECT_NE(std::find(painted.texts.begin(), painted.texts.end(), waiting), painted.texts.end());
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(Box(), settings + " はほかのプログラムが使用中のため、書き込めません.");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
    EXPECT_FALSE(Application::BusyCursor());
    EXPECT_EQ(form->StatusBar1->SimpleText(), "");
    EXPECT_EQ(ReadFileBytes(settings), old);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Bookmarks().Count(), 3);

    holder.reset();
    EXPECT_TRUE(form->close());
    EXPECT_NE(ReadFileBytes(settings).find("1=" + pictures.Path() + "/added/"), std::string::npos);
}

TEST_F(FaultTest, DestinationThatIsAFolderOrReadOnlyStaysAsItWas)
{
    const std::string folder = dir.MakeDir("folder.bmp");
    const std::string readOnly = dir.Write("readonly.bmp", Bmp(2, 2));
    // Replacing a file by renaming another over it needs write access to the folder, not to the
    // file. This case would therefore slip through if the target's own mode were not looked at.
    chmod(readOnly.c_str(), 0444);
    LoadPicture(8, 8);
    for (const std::string& target : {folder, readOnly}) {
        boxes.Clear();
        form->Destination->setText(QString::fromStdString(target));
        Apply(1);
        ASSERT_EQ(boxes.Records().size(), 1u) << target;
        EXPECT_EQ(Box(), "ファイル " + target + " を作成できません.");
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(ReadFileBytes(readOnly), Bmp(2, 2));
    EXPECT_FALSE(FileExists(destination));
}

// The preview holds the picture, so it is applied from memory once its file is gone.
TEST_F(FaultTest, PictureDeletedBetweenSelectionAndApply)
{
    // The second name makes Qt save a JPEG, which loses colour detail, so the result is compared
    // by size alone.
    for (const char* name : {"gone.bmp", "gone.jpg"}) {
        boxes.Clear();
        const std::string path = pictures.File(name);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(0, 200, 0));
        ASSERT_TRUE(image.save(QString::fromStdString(path)));
        // Goes through the real selection, unlike LoadPicture, so the window itself loads the
        // preview and enables the button.
        form->SelectFilePath(path);
        ASSERT_EQ(form->Image1->Picture().Width(), 6) << name << " " << Box();
        ASSERT_TRUE(form->DoButton->isEnabled());
        std::remove(path.c_str());
        Apply(1);
        EXPECT_TRUE(boxes.Records().empty()) << name << ": " << Box();
        EXPECT_EQ(QImage(QString::fromStdString(destination)).size(), QSize(6, 4)) << name;
        std::remove(destination.c_str());
    }
}

TEST_F(FaultTest, SettingsFileOrHiveThatIsAFolder)
{
    fs::create_directories(settings);
    fs::create_directories(HivePath());
    form = std::make_unique<TMainForm>(settings);
    form->show();
    EXPECT_EQ(form->Bookmarks().Count(), 1) << Box();
    boxes.Clear();
    form->Destination->setText(QString::fromStdString(destination));
    LoadPicture(8, 8);
    // A hive that cannot be opened is a key that does not open: the wallpaper is
    // written, the style is not recorded, and no error is raised.
    Apply(2);
    EXPECT_TRUE(boxes.Records().empty()) << Box();
    EXPECT_TRUE(FileExists(destination));
    form->Bookmarks().Append(pictures.Path() + "/");
    EXPECT_FALSE(form->close());
    EXPECT_EQ(Box(), settings + " に書き込めません.");
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_TRUE(fs::is_directory(HivePath()));
    EXPECT_TRUE(fs::is_empty(settings));
    EXPECT_TRUE(fs::is_empty(HivePath()));
    fs::remove(settings);
    EXPECT_TRUE(form->close());
}

// A hive that cannot be parsed is a key that does not open: the window starts with
// style 0 and no box, and an apply writes the wallpaper and leaves the hive as it is.
TEST_F(FaultTest, DamagedHiveIsLeftAloneWithoutABox)
{
    WriteHive("\"TileWallpaper\"=\"1\"\r\n\"Wallpaper\"=\"/unterminated.bmp");
    const std::string hive = ReadFileBytes(HivePath());
    boxes.Clear();
    form = std::make_unique<TMainForm>(settings);
    form->show();
    EXPECT_TRUE(boxes.Records().empty()) << Box();
    EXPECT_EQ(form->ShowType->currentIndex(), 0);
    form->Destination->setText(QString::fromStdString(destination));
    LoadPicture(8, 8);
    Apply(2);
    EXPECT_TRUE(boxes.Records().empty()) << Box();
    EXPECT_TRUE(FileExists(destination));
    form->BookMark->setCurrentIndex(0);
    form->BookMarkChange();
    EXPECT_TRUE(boxes.Records().empty()) << Box();
    EXPECT_EQ(ReadFileBytes(HivePath()), hive);
}

// The window is used while it still shows a folder that is gone. What the calls report is left
// open; the test asks that none of them crashes and that the window still closes.
TEST_F(FaultTest, FolderRemovedWhileShown)
{
    const std::string shown = pictures.MakeDir("shown");
    pictures.Write("shown/a.bmp", Bmp(3, 3));
    form->ChangeFolder(shown);
    ASSERT_EQ(form->CurrentFolder(), shown + "/");
    fs::remove_all(shown);
    boxes.Clear();
    form->SelectFilePath(shown + "/a.bmp");
    form->AddFolderButton->click();
    form->FileListBox->Update();
    form->DoButton->click();
    form->FileListBox->SetItemIndex(0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->close());
}

// Names that are not UTF-8 are bytes to the file system: listed, selected, previewed,
// bookmarked, saved and restored without a byte changed.
TEST_F(FaultTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    const std::string folderName = "dir-\xFF\xFE";
    const std::string fileName = "pic-\x83\x5C\xE9\x80.bmp";  // Shift-JIS and Latin-1 bytes
    const std::string folder = pictures.MakeDir(folderName);
    const std::string path = folder + "/" + fileName;
    pictures.Write(folderName + "/" + fileName, Bmp(5, 3));

    form->ChangeFolder(folder);
    EXPECT_EQ(form->CurrentFolder(), folder + "/");
    const std::vector<std::string>& items = form->FileListBox->Items();
    EXPECT_NE(std::find(items.begin(), items.end(), fileName), items.end());
    form->SelectFilePath(path);
    EXPECT_EQ(form->FileListBox->SelectedFilePath(), path);
    EXPECT_EQ(form->Image1->Picture().Width(), 5) << Box();
    form->AddFileButton->click();
    form->AddFolderButton->click();
    ASSERT_EQ(form->Bookmarks().Count(), 3);
    EXPECT_EQ(form->Bookmarks().Text(1), path);
    EXPECT_EQ(form->Bookmarks().Text(2), folder + "/");
    ASSERT_TRUE(form->close());
    const std::string stored = ReadFileBytes(settings);
    EXPECT_NE(stored.find("0=" + path + "\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Lastshow=" + folder + "/"), std::string::npos) << stored;

    form = std::make_unique<TMainForm>(settings);
    form->show();
    ASSERT_EQ(form->Bookmarks().Count(), 3);
    EXPECT_EQ(form->Bookmarks().Text(1), path);
    EXPECT_EQ(form->CurrentFolder(), folder + "/");
    form->ChangeFolder(pictures.Path());
    form->BookMark->setCurrentIndex(1);
    form->BookMarkChange();
    EXPECT_EQ(form->FileListBox->SelectedFilePath(), path);
    EXPECT_TRUE(boxes.Records().empty()) << Box();
}

namespace {
// A folder chain deeper than PATH_MAX, made and removed one level at a time, as no
// single call takes its whole path.
class TDeepFolder {
public:
    // Every level is made and opened relative to the descriptor of the one above, so a call takes
    // a name of 250 bytes and not the whole path. If a level fails, fd becomes -1, the loop ends
    // and no file is written, which Made reports.
    TDeepFolder(const std::string& base, int levels) : base_(base)
    {
        int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        path_ = base;
        for (int i = 0; i < levels && fd >= 0; ++i) {
            mkdirat(fd, Component().c_str(), 0755);
            const int next = openat(fd, Component().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
            path_ += "/" + Component();
            ++levels_;
        }
        if (fd >= 0) {
            const std::string bmp = Bmp(2, 2);
            const int file = openat(fd, "deep.bmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (file >= 0 && write(file, bmp.data(), bmp.size()) == ssize_t(bmp.size()))
                wrote_ = true;
            if (file >= 0)
                close(file);
            close(fd);
        }
    }
    // Opens the whole chain first, with fds[i] as level i and fds[0] as the base, which stays. A
    // folder must be empty to be removed, so the file goes first and then the levels from the
    // deepest up: level 17 is removed through fds[16], and so on.
    ~TDeepFolder()
    {
        std::vector<int> fds{open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        for (int i = 0; i < levels_; ++i)
            fds.push_back(openat(fds.back(), Component().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        unlinkat(fds.back(), "deep.bmp", 0);
        for (int i = levels_; i > 0; --i) {
            close(fds[i]);
            unlinkat(fds[i - 1], Component().c_str(), AT_REMOVEDIR);
        }
        close(fds[0]);
    }
    const std::string& Path() const { return path_; }
    bool Made() const { return wrote_; }

private:
    // Linux file systems commonly allow 255 bytes for a name, so each level is valid and just the
    // whole path is too long.
    static std::string Component() { return std::string(250, 'd'); }
    std::string base_, path_;
    int levels_ = 0;
    bool wrote_ = false;
};
}  // namespace

// Paths longer than the system takes are refused by every call: the window stays
// where it was, nothing is written, and no call crashes or hangs.
TEST_F(FaultTest, PathsLongerThanTheSystemTakes)
{
    TDeepFolder deep(pictures.Path(), 17);
    ASSERT_TRUE(deep.Made());
    const std::string folder = deep.Path() + "/";
    const std::string file = folder + "deep.bmp";
    ASSERT_GT(file.size(), 4096u);
    form->ChangeFolder(pictures.Path());

    const std::string shown = form->CurrentFolder();
    form->SelectFilePath(file);
    form->ChangeFolder(folder);
    form->WMDropFiles({file});
    form->Bookmarks().Append(file);
    form->BookMark->setCurrentIndex(form->Bookmarks().Count() - 1);
    form->BookMarkChange();
    EXPECT_EQ(form->CurrentFolder(), shown);
    EXPECT_TRUE(boxes.Records().empty()) << Box();

    LoadPicture(4, 4);
    form->Destination->setText(QString::fromStdString(file));
    Apply(1);
    EXPECT_EQ(Box(), "ファイル " + file + " を作成できません.");
    EXPECT_TRUE(form->close());
    const std::string stored = ReadFileBytes(settings);
    EXPECT_NE(stored.find(file), std::string::npos) << "a bookmark is kept as it was";
    form = std::make_unique<TMainForm>(settings);
    form->show();
    // The settings file gives back at most 2047 bytes of a value.
    ASSERT_EQ(form->Bookmarks().Count(), 2);
    EXPECT_EQ(form->Bookmarks().Text(1), file.substr(0, 2047));
}

TEST_F(FaultTest, FolderOfAHundredThousandEntries)
{
    const std::string big = pictures.MakeDir("big");
    for (int i = 0; i < 100000; ++i) {
        // Opened and closed without a write, so these files are empty: they have a picture's name
        // but no picture in them.
        const int fd = open((big + "/" + std::to_string(i) + ".bmp").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    pictures.Write("big/zz-real.bmp", Bmp(3, 2));
    form->ChangeFolder(big);
    // The 100000 empty files and the one real picture.
    EXPECT_EQ(form->FileListBox->Items().size(), 100001u);
    form->SelectFilePath(big + "/zz-real.bmp");
    EXPECT_EQ(form->FileListBox->SelectedFilePath(), big + "/zz-real.bmp");
    EXPECT_EQ(form->Image1->Picture().Width(), 3);
    // Selecting an empty file moves the selection like any other, and the check at the end expects
    // no box for it.
    form->SelectFilePath(big + "/99999.bmp");
    EXPECT_EQ(form->FileListBox->SelectedFilePath(), big + "/99999.bmp");
    EXPECT_TRUE(boxes.Records().empty()) << Box();
}

// Unchanged, such a picture is written as it is; fitted to the 320 × 240 screen, its
// short side is one pixel.
TEST_F(FaultTest, PicturesOfOneByThirtyThousand)
{
    for (const QSize size : {QSize(1, 30000), QSize(30000, 1)}) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".bmp";
        const std::string path = pictures.Write(name, Bmp(size.width(), size.height()));
        form->SelectFilePath(path);
        ASSERT_EQ(form->Image1->Picture().Width(), size.width()) << Box();
        const QSize fitted = size.width() == 1 ? QSize(1, 240) : QSize(320, 1);
        for (int style = 0; style < 5; ++style) {
            boxes.Clear();
            Apply(style);
            EXPECT_TRUE(boxes.Records().empty()) << name << " " << style << ": " << Box();
            EXPECT_EQ(QImage(QString::fromStdString(destination)).size(), style == 0 || style == 4 ? fitted : size)
                << name << " " << style;
            std::remove(destination.c_str());
        }
    }
}

// A FIFO under a picture's name is listed but never waited on.
TEST_F(FaultTest, FifoNamedAsAPictureDoesNotHang)
{
    const std::string fifo = pictures.File("wait.bmp");
    // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
    // here does, so a plain open in the preview would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pictures.Write("real.bmp", Bmp(3, 2));
    form->ChangeFolder(pictures.Path());
    form->SelectFilePath(fifo);
    EXPECT_EQ(form->Image1->Picture().Width(), 0);
    EXPECT_FALSE(form->DoButton->isEnabled());
    EXPECT_EQ(Box(), fifo + "\r は有効な画像ファイルではありません");
    // A real picture afterwards shows that the refused file did not leave the preview stuck.
    form->SelectFilePath(pictures.File("real.bmp"));
    EXPECT_EQ(form->Image1->Picture().Width(), 3);
}

}  // namespace minateru
