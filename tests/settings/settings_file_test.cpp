// SPDX-License-Identifier: GPL-2.0-or-later
// LoadSettings and SaveSettings on real settings files, with a small window that
// keeps the bookmark list and records what the browser was asked to do.
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "settings/settings_file.h"
#include "support/list_settings_window.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace minateru {

namespace {

using TList = std::vector<std::string>;

const std::string Fixed(CurrentWallpaperEntry);

class SettingsFile : public ::testing::Test {
protected:
    TTempDir dir;
    std::string file = dir.File("minateru.ini");
    TListSettingsWindow window;

    TList Load()
    {
        LoadSettings(window, file);
        return window.list;
    }
    std::string Bytes() const { return ReadFileBytes(file); }
};

TEST_F(SettingsFile, NoFileGivesTheFixedEntryAndCloseCreatesIt)
{
    EXPECT_EQ(Load(), TList{Fixed});
    EXPECT_TRUE(window.browser.empty());
    EXPECT_FALSE(FileExists(file));

    window.folder = "/pics/";
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=0\r\n[File]\r\nLastshow=/pics/\r\n");
    EXPECT_TRUE(window.list.empty());
}

TEST_F(SettingsFile, NewFileHoldsTheKeysInOrder)
{
    Load();
    window.list.push_back("/pics/sea.jpg");
    window.list.push_back("/walls/");
    window.folder = "/walls/";
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(),
              "[BookMarks]\r\nCount=2\r\n0=/pics/sea.jpg\r\n1=/walls/\r\n[File]\r\nLastshow=/walls/\r\n");
    EXPECT_EQ(Load(), (TList{Fixed, "/pics/sea.jpg", "/walls/"}));
}

TEST_F(SettingsFile, CountForms)
{
    const struct {
        const char* count;
        std::size_t entries;
    } cases[] = {{"2", 2},   {"0x2", 2}, {"$2", 2}, {"X2", 2},  {" 2", 2},  {"\"2\"", 2},
                 {"abc", 0}, {"2x", 0},  {"", 0},   {"-1", 0},  {"0", 0},   {"2147483648", 0}};
    for (const auto& c : cases) {
        dir.Write("minateru.ini", std::string("[BookMarks]\r\nCount=") + c.count + "\r\n0=a\r\n1=b\r\n");
        EXPECT_EQ(Load().size(), c.entries + 1) << '"' << c.count << '"';
    }
}

TEST_F(SettingsFile, MissingKeysLoadEmptyAndSaveAsEmptyValues)
{
    dir.Write("minateru.ini", "[BookMarks]\r\nCount=3\r\n0=/a.jpg\r\n2=/c.jpg\r\n");
    EXPECT_EQ(Load(), (TList{Fixed, "/a.jpg", "", "/c.jpg"}));
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=3\r\n0=/a.jpg\r\n2=/c.jpg\r\n1=\r\n[File]\r\nLastshow=/\r\n");
    EXPECT_EQ(Load(), (TList{Fixed, "/a.jpg", "", "/c.jpg"}));
}

TEST_F(SettingsFile, ShrunkListLeavesOldKeysUnread)
{
    window.list = {Fixed, "1", "2", "3", "4", "5"};
    SaveSettings(window, file);
    window.list = {Fixed, "one", "two", "three"};
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=3\r\n0=one\r\n1=two\r\n2=three\r\n3=4\r\n4=5\r\n"
                       "[File]\r\nLastshow=/\r\n");
    EXPECT_EQ(Load(), (TList{Fixed, "one", "two", "three"}));
}

TEST_F(SettingsFile, DuplicatesAndEmptyEntriesStaySeparate)
{
    window.list = {Fixed, "/a/", "/a/", "", "/A/"};
    SaveSettings(window, file);
    EXPECT_EQ(Load(), (TList{Fixed, "/a/", "/a/", "", "/A/"}));
}

TEST_F(SettingsFile, LongValueLoadsCut)
{
    dir.Write("minateru.ini", "[BookMarks]\r\nCount=1\r\n0=" + std::string(3000, 'p') + "\r\n");
    EXPECT_EQ(Load(), (TList{Fixed, std::string(2047, 'p')}));
}

TEST_F(SettingsFile, CountPastTheLastStoredKeyAddsNothing)
{
    // A damaged Count must not have the start-up add entries that the next close
    // would store for good: gaps below the last stored key load empty, nothing past it.
    const struct {
        const char* text;
        TList list;
    } cases[] = {
        {"Count=2147483647\r\n0=/a\r\n1=/b\r\n", {Fixed, "/a", "/b"}},
        {"Count=2147483647\r\n", {Fixed}},
        {"Count=0x7fffffff\r\n2=/c\r\n", {Fixed, "", "", "/c"}},
        {"Count=2\r\n0=/a\r\n5=/beyond\r\n", {Fixed, "/a"}},
        {"Count=4\r\n1=/b\r\n01=/not-a-key-of-1\r\n", {Fixed, "", "/b"}},
    };
    for (const auto& c : cases) {
        dir.Write("minateru.ini", std::string("[BookMarks]\r\n") + c.text);
        EXPECT_EQ(Load(), c.list) << c.text;
    }
}

TEST_F(SettingsFile, LastshowRestoresFolderOrFile)
{
    const std::string folder = dir.MakeDir("walls") + "/";
    const std::string picture = dir.Write("walls/sea.jpg", "x");
    const std::string removed = dir.MakeDir("gone") + "/";
    std::filesystem::remove(removed);
    const struct {
        std::string lastShow;
        TList browser;
    } cases[] = {
        {folder, {"change " + folder}},
        {picture, {"select " + picture}},
        {removed, {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        dir.Write("minateru.ini", "[File]\r\nLastshow=" + c.lastShow + "\r\n");
        window.browser.clear();
        EXPECT_EQ(Load(), TList{Fixed});
        EXPECT_EQ(window.browser, c.browser) << c.lastShow;
    }
}

TEST_F(SettingsFile, HandEditedFileKeepsEverythingElse)
{
    const std::string head = "; settings of the wallpaper tool\n"
                             "\n"
                             "[bookmarks]\n"
                             "count = 1\n"
                             "0=/old.jpg\n"
                             "; my favourite\n"
                             "\n"
                             "[Window]\n"
                             "Left=10\n";
    dir.Write("minateru.ini", head + "[FILE]\nLastshow=/old/\nOther=keep\n");
    EXPECT_EQ(Load(), (TList{Fixed, "/old.jpg"}));
    window.list.push_back("/new.jpg");
    window.folder = "/now/";
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(), "; settings of the wallpaper tool\n"
                       "\n"
                       "[bookmarks]\n"
                       "count =2\n"
                       "0=/old.jpg\n"
                       "1=/new.jpg\r\n"
                       "; my favourite\n"
                       "\n"
                       "[Window]\n"
                       "Left=10\n"
                       "[FILE]\nLastshow=/now/\nOther=keep\n");
}

void ExpectWriteError(TListSettingsWindow& window, const std::string& file)
{
    try {
        SaveSettings(window, file);
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), file + " に書き込めません");
    }
}

TEST_F(SettingsFile, ReadOnlyFileFailsAndKeepsTheList)
{
    const std::string before = "[BookMarks]\r\nCount=1\r\n0=/a.jpg\r\n";
    dir.Write("minateru.ini", before);
    Load();
    window.list.push_back("/b.jpg");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ExpectWriteError(window, file);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(window.list, (TList{Fixed, "/a.jpg", "/b.jpg"}));

    // The next close, once the file can be written, stores every user entry.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    SaveSettings(window, file);
    EXPECT_EQ(window.list, (TList{"/a.jpg", "/b.jpg"}));
    EXPECT_EQ(Load(), (TList{Fixed, "/a.jpg", "/b.jpg"}));
}

TEST_F(SettingsFile, AFailingValueWritesNothing)
{
    // A line end cannot be stored: the save writes nothing at all, the old file stays.
    const std::string before = "[BookMarks]\r\nCount=1\r\n0=/old.jpg\r\n";
    dir.Write("minateru.ini", before);
    window.list = {Fixed, "/a.jpg", "/bad\nname/", "/c.jpg"};
    ExpectWriteError(window, file);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(window.list, (TList{Fixed, "/a.jpg", "/bad\nname/", "/c.jpg"}));

    window.list.erase(window.list.begin() + 2);
    SaveSettings(window, file);
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=2\r\n0=/a.jpg\r\n1=/c.jpg\r\n[File]\r\nLastshow=/\r\n");
}

TEST_F(SettingsFile, AFolderWithALineBreakStoresTheNearestFolderAbove)
{
    const struct {
        const char* folder;
        const char* stored;
    } cases[] = {
        {"/pics/a\nb/c/", "/pics/"},
        {"/pics/a\rb/", "/pics/"},
        {"/\n/", "/"},
        {"/pics/plain/", "/pics/plain/"},
    };
    for (const auto& c : cases) {
        window.list = {Fixed};
        window.folder = c.folder;
        SaveSettings(window, file);
        EXPECT_EQ(Bytes(), std::string("[BookMarks]\r\nCount=0\r\n[File]\r\nLastshow=") + c.stored + "\r\n")
            << c.folder;
    }
}

TEST_F(SettingsFile, AnUnchangedStateClosesWithoutAnErrorWhenTheFileCannotBeWritten)
{
    // A read-only or missing HOME: the file cannot be made.
    const std::string folder = dir.MakeDir("ro");
    const std::string inside = folder + "/minateru.ini";
    chmod(folder.c_str(), 0555);
    LoadSettings(window, inside);
    const TSettingsState loaded = CurrentSettings(window);
    EXPECT_NO_THROW(SaveSettings(window, inside, &loaded));
    EXPECT_FALSE(std::filesystem::exists(inside));

    LoadSettings(window, inside);
    window.list.push_back("/new.jpg");
    try {
        SaveSettings(window, inside, &loaded);
        ADD_FAILURE() << "a changed list must not be dropped silently";
    } catch (const EIniFileException&) {
    }
    EXPECT_EQ(window.list, (TList{Fixed, "/new.jpg"}));
}

TEST_F(SettingsFile, FolderAsSettingsPath)
{
    dir.MakeDir("minateru.ini");
    EXPECT_EQ(Load(), TList{Fixed});
    ExpectWriteError(window, file);
    EXPECT_EQ(window.list, TList{Fixed});
}

}  // namespace

}  // namespace minateru
