// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file read and written on real files: the bookmarks and the folder
// as the window hands them down for a save and takes them up from a load.
#include "settings/settings_file.h"

#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace minateru {

namespace {

using TList = std::vector<std::string>;

// Each test gets a fresh folder and a state that Load and Save share. Load replaces only the
// bookmarks, so LastShow stays "/" unless a test sets it; that is why many expected files end in
// "Lastshow=/".
class SettingsFile : public ::testing::Test {
protected:
    TTempDir dir;
    // Built from dir, so dir must stay declared before it: members are initialised in the order of
    // their declaration.
    std::string file = dir.File("minateru.ini");
    // What the window would store: its bookmarks and the folder it shows.
    TSettingsState state{{}, "/"};

    // The bookmarks read; the folder shown stays.
    TList Load()
    {
        state.BookMarks = ReadSettingsFile(file).BookMarks;
        return state.BookMarks;
    }
    // Without a loaded state there is nothing to compare with. Passing one lets an unchanged state
    // skip the write.
    void Save(const TSettingsState* loaded = nullptr) { WriteSettingsFile(file, state, loaded); }
    std::string Bytes() const { return ReadFileBytes(file); }
};

TEST_F(SettingsFile, NoFileGivesNothingAndASaveCreatesIt)
{
    // Reading must not create the file, which the next line checks; only the save does.
    EXPECT_EQ(ReadSettingsFile(file), (TSettingsState{}));
    EXPECT_FALSE(FileExists(file));

    state.LastShow = "/pics/";
    Save();
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=0\r\n[File]\r\nLastshow=/pics/\r\n");
}

TEST_F(SettingsFile, NewFileHoldsTheKeysInOrder)
{
    state = {{"/pics/sea.jpg", "/walls/"}, "/walls/"};
    Save();
    EXPECT_EQ(Bytes(),
              "[BookMarks]\r\nCount=2\r\n0=/pics/sea.jpg\r\n1=/walls/\r\n[File]\r\nLastshow=/walls/\r\n");
    EXPECT_EQ(ReadSettingsFile(file), state);
}

TEST_F(SettingsFile, CountForms)
{
    // Two entries are stored in every row, so the size shows how Count was read. Decimal and the
    // hexadecimal prefixes 0x, $ and X are taken, also after a blank or inside quotes. Trailing
    // letters, a negative number or 2147483648, one more than a signed 32-bit integer holds, count
    // as 0 and the list stays empty.
    const struct {
        const char* count;
        std::size_t entries;
    } cases[] = {{"2", 2},   {"0x2", 2}, {"$2", 2}, {"X2", 2},  {" 2", 2},  {"\"2\"", 2},
                 {"abc", 0}, {"2x", 0},  {"", 0},   {"-1", 0},  {"0", 0},   {"2147483648", 0}};
    for (const auto& c : cases) {
        dir.Write("minateru.ini", std::string("[BookMarks]\r\nCount=") + c.count + "\r\n0=a\r\n1=b\r\n");
        EXPECT_EQ(Load().size(), c.entries) << '"' << c.count << '"';
    }
}

// The number in the key gives the place in the list, not the line's position in the file. Key 1 is
// missing and loads as an empty entry between the two others; the save then adds "1=" behind key
// 2, and the order read back is the same.
TEST_F(SettingsFile, MissingKeysLoadEmptyAndSaveAsEmptyValues)
{
    dir.Write("minateru.ini", "[BookMarks]\r\nCount=3\r\n0=/a.jpg\r\n2=/c.jpg\r\n");
    EXPECT_EQ(Load(), (TList{"/a.jpg", "", "/c.jpg"}));
    Save();
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=3\r\n0=/a.jpg\r\n2=/c.jpg\r\n1=\r\n[File]\r\nLastshow=/\r\n");
    EXPECT_EQ(Load(), (TList{"/a.jpg", "", "/c.jpg"}));
}

TEST_F(SettingsFile, ShrunkListLeavesOldKeysUnread)
{
    state.BookMarks = {"1", "2", "3", "4", "5"};
    Save();
    state.BookMarks = {"one", "two", "three"};
    Save();
    // Keys 3 and 4 stay in the file with their old values; Count=3 alone keeps them out of the
    // list. A reader that went by the keys present would bring deleted bookmarks back.
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=3\r\n0=one\r\n1=two\r\n2=three\r\n3=4\r\n4=5\r\n"
                       "[File]\r\nLastshow=/\r\n");
    EXPECT_EQ(Load(), (TList{"one", "two", "three"}));
}

TEST_F(SettingsFile, DuplicatesAndEmptyEntriesStaySeparate)
{
    state.BookMarks = {"/a/", "/a/", "", "/A/"};
    Save();
    EXPECT_EQ(Load(), (TList{"/a/", "/a/", "", "/A/"}));
}

TEST_F(SettingsFile, LongValuesLoadCut)
{
    dir.Write("minateru.ini", "[BookMarks]\r\nCount=1\r\n0=" + std::string(3000, 'p') + "\r\n[File]\r\nLastshow=/" +
                                  std::string(3000, 'q') + "\r\n");
    // A value is cut after 2047 bytes. The folder's leading slash counts too, so 2046 of its
    // letters remain.
    EXPECT_EQ(ReadSettingsFile(file), (TSettingsState{{std::string(2047, 'p')}, "/" + std::string(2046, 'q')}));
}

TEST_F(SettingsFile, CountPastTheLastStoredKeyAddsNothing)
{
    // A damaged Count must not have the start-up add entries that the next close
    // would store for good: gaps below the last stored key load empty, nothing past it.
    const struct {
        const char* text;
        // The list ends at the highest stored key below Count. With Count=2 and keys 0 and 5, key
        // 5 is out of range and key 1 is absent, so one entry is left. With Count=4 and only key
        // 1, entry 0 loads empty and the list stops after two; "01" is not taken for key 1.
        TList list;
    } cases[] = {
        {"Count=2147483647\r\n0=/a\r\n1=/b\r\n", {"/a", "/b"}},
        {"Count=2147483647\r\n", {}},
        {"Count=0x7fffffff\r\n2=/c\r\n", {"", "", "/c"}},
        {"Count=2\r\n0=/a\r\n5=/beyond\r\n", {"/a"}},
        {"Count=4\r\n1=/b\r\n01=/not-a-key-of-1\r\n", {"", "/b"}},
    };
    for (const auto& c : cases) {
        dir.Write("minateru.ini", std::string("[BookMarks]\r\n") + c.text);
        EXPECT_EQ(Load(), c.list) << c.text;
    }
}

TEST_F(SettingsFile, LastshowIsReadAsStored)
{
    // The value comes back without a look at the disk: a file's path is not cut to its folder and
    // a folder that is gone is not replaced.
    for (const std::string lastShow : {"/walls/", "/walls/sea.jpg", "/gone/", ""}) {
        dir.Write("minateru.ini", "[File]\r\nLastshow=" + lastShow + "\r\n");
        EXPECT_EQ(ReadSettingsFile(file), (TSettingsState{{}, lastShow}));
    }
}

TEST_F(SettingsFile, HandEditedFileKeepsEverythingElse)
{
    // Section and key names match in any case, so no second [BookMarks] or Count appears. Only the
    // text after the equals sign is replaced, turning "count = 1" into "count =2". The new key
    // goes straight after the last key, before the comment, and ends in CR LF although the file
    // uses LF.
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
    EXPECT_EQ(ReadSettingsFile(file), (TSettingsState{{"/old.jpg"}, "/old/"}));
    state = {{"/old.jpg", "/new.jpg"}, "/now/"};
    Save();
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

// Expects the save to throw and the message to name the file. The explicit failure after the call
// is needed because a save that returns normally would otherwise pass unnoticed.
void ExpectWriteError(const std::string& file, const TSettingsState& state, const TSettingsState* loaded = nullptr)
{
    try {
        WriteSettingsFile(file, state, loaded);
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), file + " に書き込めません");
    }
}

TEST_F(SettingsFile, ReadOnlyFileFailsAndWritesNothing)
{
    const std::string before = "[BookMarks]\r\nCount=1\r\n0=/a.jpg\r\n";
    dir.Write("minateru.ini", before);
    state.BookMarks = {"/a.jpg", "/b.jpg"};
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ExpectWriteError(file, state);
    EXPECT_EQ(Bytes(), before);

    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // The same state is saved again once the mode allows it, so the earlier failure must leave
    // nothing behind that blocks a later save.
    Save();
    EXPECT_EQ(Load(), (TList{"/a.jpg", "/b.jpg"}));
}

TEST_F(SettingsFile, AFailingValueWritesNothing)
{
    // A line end cannot be stored: the save writes nothing at all, the old file stays.
    const std::string before = "[BookMarks]\r\nCount=1\r\n0=/old.jpg\r\n";
    dir.Write("minateru.ini", before);
    // The bad entry stands between two good ones: a save that wrote key by key would already have
    // changed Count and entry 0 before it failed.
    state.BookMarks = {"/a.jpg", "/bad\nname/", "/c.jpg"};
    ExpectWriteError(file, state);
    EXPECT_EQ(Bytes(), before);

    state.BookMarks = {"/a.jpg", "/c.jpg"};
    Save();
    EXPECT_EQ(Bytes(), "[BookMarks]\r\nCount=2\r\n0=/a.jpg\r\n1=/c.jpg\r\n[File]\r\nLastshow=/\r\n");
}

TEST(StorableFolder, AFolderWithALineBreakGivesTheNearestFolderAbove)
{
    // The path is cut after the last slash before the first line break, so "/pics/a\nb/c/" gives
    // "/pics/" and the parts behind it are lost too. With no slash before the break, as in "\n/",
    // nothing can be stored and the result is empty.
    const struct {
        const char* folder;
        const char* stored;
    } cases[] = {
        {"/pics/a\nb/c/", "/pics/"},
        {"/pics/a\rb/", "/pics/"},
        {"/\n/", "/"},
        {"\n/", ""},
        {"/pics/plain/", "/pics/plain/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StorableFolder(c.folder), c.stored) << c.folder;
}

TEST_F(SettingsFile, AnUnchangedStateClosesWithoutAnErrorWhenTheFileCannotBeWritten)
{
    // A read-only or missing HOME: the file cannot be made.
    const std::string folder = dir.MakeDir("ro");
    const std::string inside = folder + "/minateru.ini";
    chmod(folder.c_str(), 0555);
    const TSettingsState loaded = ReadSettingsFile(inside);
    // The state equals the one loaded, so there is nothing to save and no error to report. Nor may
    // an empty file be created, as the next check shows.
    EXPECT_NO_THROW(WriteSettingsFile(inside, loaded, &loaded));
    EXPECT_FALSE(std::filesystem::exists(inside));

    TSettingsState changed = loaded;
    // One added bookmark is enough to make the states differ, and then the failed write must reach
    // the caller as an exception.
    changed.BookMarks.push_back("/new.jpg");
    try {
        WriteSettingsFile(inside, changed, &loaded);
        ADD_FAILURE() << "a changed list must not be dropped silently";
    } catch (const EIniFileException&) {
    }
}

TEST_F(SettingsFile, FolderAsSettingsPath)
{
    // A folder in the file's place reads like a missing file, but a save cannot replace it and has
    // to throw.
    dir.MakeDir("minateru.ini");
    EXPECT_EQ(Load(), TList{});
    ExpectWriteError(file, state);
}

}  // namespace

}  // namespace minateru
