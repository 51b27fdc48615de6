// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file through the window: what a close saves comes back at the next
// start, and a close that cannot write keeps the window open with every bookmark.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "platform/files/drives.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/message_box.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace minateru {

namespace {
using TList = std::vector<std::string>;
// The text of entry 0 in the bookmark box. It is never written to the settings file, so a file
// with Count=4 gives a box of five entries.
const std::string Fixed = "( 現在設定されている壁紙 )";

// Reads the texts from the box itself, entry 0 included, so it checks what the user sees and not
// the stored list.
TList Entries(const TMainForm& form)
{
    TList list;
    for (int i = 0; i < form.BookMark->count(); ++i)
        list.push_back(form.BookMark->itemText(i).toStdString());
    return list;
}

// The lines that are not blank, without their line ends.
TList Lines(const std::string& text)
{
    // For example, "a\r\n\r\nb" gives "a" and "b".
    TList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line end; it then runs to the end of the text, and the step
        // past it ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The carriage return goes before the test for an empty line, or a blank line ending in
        // "\r\n" would be kept as an empty string.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class SettingsThroughTheWindow : public ::testing::Test {
protected:
    // The picture goes into folder a, which the member initialisers have already made.
    void SetUp() override
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(200, 100, 0));
        ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
    }

    // Each call builds a new form on the same settings path, so a second call in one test stands
    // for the next run of the program. The wait is checked with EXPECT because ASSERT can only be
    // used in a function returning void.
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>(settings);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Must stay the first member: the paths below are made from it in order of declaration, and it
    // is destroyed after them.
    TTempDir dir;
    const std::string a = dir.MakeDir("a") + "/";
    const std::string b = dir.MakeDir("b") + "/";
    const std::string picture = dir.File("a/sea.bmp");
    const std::string settings = dir.File("minateru.ini");
    TMessageBoxRecorder boxes;
};
}  // namespace

TEST_F(SettingsThroughTheWindow, TheNextStartRestoresWhatTheCloseSaved)
{
    auto form = Start();
    form->ChangeFolder(a);
    QTest::mouseClick(form->AddFolderButton, Qt::LeftButton);
    form->FileListBox->SelectFilePath(picture);
    QTest::mouseClick(form->AddFileButton, Qt::LeftButton);
    // Adds the same folder again: duplicates are kept, each at its own place.
    QTest::mouseClick(form->AddFolderButton, Qt::LeftButton);
    // An empty bookmark must survive as well. It is saved as "3=" and counted, so it comes back as
    // an empty entry.
    form->Bookmarks().Append("");
    form->ChangeFolder(b);
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    ASSERT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.Records().empty());

    // A new file holds the section heads and key lines in this order.
    EXPECT_EQ(Lines(ReadFileBytes(settings)), (TList{"[BookMarks]", "Count=4", "0=" + a, "1=" + picture, "2=" + a,
                                                     "3=", "[File]", "Lastshow=" + b}));

    auto next = Start();
    EXPECT_EQ(Entries(*next), (TList{Fixed, a, picture, a, ""}));
    // The bookmarks are restored, but none is selected.
    EXPECT_EQ(next->BookMark->currentIndex(), -1);
    EXPECT_EQ(next->CurrentFolder(), b);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(SettingsThroughTheWindow, TheLastFolderIsShownOrItsFilesFolderAndAnythingElseSkipped)
{
    // Made and then removed, so the path has the form of a real folder but names nothing.
    const std::string gone = dir.MakeDir("gone") + "/";
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    // The lists start in the working folder.
    const std::string before = CurrentDirectory();
    const std::string start = dir.Path() + "/";
    const struct {
        std::string lastShow, folder;
    } cases[] = {
        {b, b},
        {picture, a},  // a file, as a hand-edited settings file may hold
        {gone, start},
        {"", start},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveFileSafely(settings, "[File]\nLastshow=" + c.lastShow + "\n"));
        // Set again for each case, so that the expected start folder does not depend on what the
        // case before left behind.
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
        auto form = Start();
        EXPECT_EQ(form->CurrentFolder(), c.folder) << c.lastShow;
        // A file with no [BookMarks] section gives just the fixed entry.
        EXPECT_EQ(Entries(*form), TList{Fixed}) << c.lastShow;
    }
    EXPECT_TRUE(boxes.Records().empty());
    // The working folder belongs to the whole process, so later tests would otherwise start in a
    // temporary folder that is gone.
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_F(SettingsThroughTheWindow, AFolderWhoseNameHoldsALineBreakIsStoredAsTheFolderAboveIt)
{
    // A value takes one line of the settings file, so this name would be cut at its break. The
    // folder above it, a, is what the file can hold.
    const std::string odd = dir.MakeDir("a/line\nbreak") + "/";
    auto form = Start();
    form->ChangeFolder(odd);
    ASSERT_EQ(form->CurrentFolder(), odd);
    form->close();
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(Lines(ReadFileBytes(settings)), (TList{"[BookMarks]", "Count=0", "[File]", "Lastshow=" + a}));
}

TEST_F(SettingsThroughTheWindow, AReadOnlyFileKeepsTheWindowOpenOnceWithEveryBookmark)
{
    ASSERT_TRUE(SaveFileSafely(settings, "[BookMarks]\nCount=2\n0=" + a + "\n1=" + picture + "\n"));
    auto form = Start();
    QTest::mouseClick(form->AddFolderButton, Qt::LeftButton);  // the start-up folder
    const TList all = Entries(*form);
    // The fixed entry, the two from the file and the folder just added.
    ASSERT_EQ(all.size(), 4u);
    const std::string before = ReadFileBytes(settings);
    ASSERT_EQ(chmod(settings.c_str(), 0444), 0);

    // The first close fails and leaves the list whole, for a close once the file
    // can be written.
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // Stops the test here if no box was recorded, since the next lines index the first record.
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, settings + " に書き込めません.");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(Entries(*form), all);
    EXPECT_EQ(ReadFileBytes(settings), before);
    // Entry 0 is still the fixed one: it cannot be removed.
    form->BookMark->setCurrentIndex(0);
    QTest::mouseClick(form->RemoveButton, Qt::LeftButton);
    EXPECT_EQ(Entries(*form), all);

    ASSERT_EQ(chmod(settings.c_str(), 0644), 0);
    form->FileListBox->SelectFilePath(picture);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Records add up over the whole test, so a count still at one means that the second close
    // raised no box.
    EXPECT_EQ(boxes.Records().size(), 1u);

    auto next = Start();
    EXPECT_EQ(Entries(*next), all);
    // The folder of the picture selected before the close that succeeded.
    EXPECT_EQ(next->CurrentFolder(), a);
}

TEST_F(SettingsThroughTheWindow, AfterTheErrorBoxASecondCloseCloses)
{
    ASSERT_TRUE(SaveFileSafely(settings, "[BookMarks]\nCount=1\n0=" + a + "\n"));
    auto form = Start();
    // Gives the close something to save; with nothing changed, it would not try to write.
    QTest::mouseClick(form->AddFolderButton, Qt::LeftButton);
    const std::string before = ReadFileBytes(settings);
    ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // A window that never closes would be killed, losing the same bookmarks.
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Both closes report the failure, but only the first keeps the window open.
    EXPECT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(ReadFileBytes(settings), before);
}

TEST_F(SettingsThroughTheWindow, NothingChangedClosesAtOnceWhenTheFileCannotBeWritten)
{
    // Both the bookmark and the folder to show are in the file, so the form's state at the close
    // equals what is stored and no write is needed.
    ASSERT_TRUE(SaveFileSafely(settings, "[BookMarks]\nCount=1\n0=" + a + "\n[File]\nLastshow=" + b + "\n"));
    ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
    auto form = Start();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.Records().empty());
}

}  // namespace minateru
