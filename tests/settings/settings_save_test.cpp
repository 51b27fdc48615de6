// SPDX-License-Identifier: GPL-2.0-or-later
// The close's one write: the bytes the per-key profile calls give, in the file's own
// encoding, whole after a kill at any moment, and serialised between two instances.
#include "platform/core/errors.h"
#include "platform/files/file_lock.h"
#include "platform/profile/profile.h"
#include "platform/text/utf16.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace minateru {

namespace {

using TList = std::vector<std::string>;

// What a window that shows /walls/ stores.
TSettingsState Shown(TList bookmarks)
{
    // The folder must be the same as the one handed to SaveKeyByKey below, or the byte comparison
    // would differ in Lastshow.
    return {std::move(bookmarks), "/walls/"};
}

// What the close wrote key by key before it had one write.
void SaveKeyByKey(const TList& bookmarks, const std::string& folder, const std::string& file)
{
    using win32::WritePrivateProfileString;
    // The order of the calls matters for the comparison: a missing key is added when its call
    // comes, so Count, the entries by number and then Lastshow fix where new lines and sections
    // land.
    ASSERT_TRUE(WritePrivateProfileString("BookMarks", "Count", std::to_string(bookmarks.size()).c_str(), file));
    for (std::size_t i = 0; i < bookmarks.size(); ++i)
        ASSERT_TRUE(WritePrivateProfileString("BookMarks", std::to_string(i).c_str(), bookmarks[i].c_str(), file));
    ASSERT_TRUE(WritePrivateProfileString("File", "Lastshow", folder.c_str(), file));
}

TList Numbered(const std::string& stem, int n)
{
    TList list;
    // Every entry carries the stem, so a file mixed from two lists equals neither of them, even
    // when both have the same length.
    for (int i = 0; i < n; ++i)
        list.push_back("/" + stem + "/" + std::to_string(i) + "/");
    return list;
}

TEST(SettingsSave, OneWriteGivesTheBytesOfTheKeyByKeyCalls)
{
    const struct {
        const char* label;
        // A missing file and an empty one are separate cases, which an empty string alone could
        // not tell apart.
        std::optional<std::string> before;  // nullopt: no file
        TList bookmarks;
    } cases[] = {
        {"no file", std::nullopt, {"/a.jpg", "/b/"}},
        {"empty file", "", {"/a.jpg"}},
        {"byte-order mark only", "\xEF\xBB\xBF", {"/a.jpg", ""}},
        {"no line end at the end", "[BookMarks]\r\nCount=1\r\n0=/x.jpg", {"/a.jpg", "/b/", "/c/"}},
        {"section head last, no line end", "[Other]\r\nk=v\r\n[BookMarks]", {"/a.jpg"}},
        {"hand-edited", "; mine\n[bookmarks]\n count = 9 \n1=/one\n; note\n\n[Window]\nLeft=1\n[FILE]\nLastshow=/x/",
         {"/a.jpg", "/b/"}},
        {"duplicate sections and keys", "[BookMarks]\r\n0=first\r\n0=second\r\n[BookMarks]\r\nCount=7\r\n", {"/a/", "/b/"}},
        {"keys before any section, CR line ends", "Count=5\r[BookMarks]\rCount=1\r0=/x\r", {"/a/", "/b/"}},
        {"longer old list", "[BookMarks]\r\nCount=4\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n[File]\r\nLastshow=/old/\r\n", {"/a/"}},
        {"many entries", "[BookMarks]\r\nCount=2\r\n0=a\r\n1=b\r\n", Numbered("many", 300)},
        {"empty values and blanks", "[BookMarks]\r\n0 = old \r\n", {"", " padded ", "=eq="}},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        // Two files start with the same bytes; one is saved key by key, the other in one write,
        // and the results must match byte for byte. The expected text is therefore never spelled
        // out in the table.
        const std::string perKey = dir.File("per-key.ini"), once = dir.File("once.ini");
        if (c.before) {
            dir.Write("per-key.ini", *c.before);
            dir.Write("once.ini", *c.before);
        }
        SaveKeyByKey(c.bookmarks, "/walls/", perKey);
        WriteSettingsFile(once, Shown(c.bookmarks));
        EXPECT_EQ(ReadFileBytes(once), ReadFileBytes(perKey)) << c.label;
    }
}

std::string Utf16(std::string_view text, TUtf16Order order)
{
    std::string out;
    EXPECT_TRUE(CodePageToUtf16(text, order, out, TCodePage::Utf8));
    // The conversion gives only the text, so the byte-order mark is put in front here, in the byte
    // order of the file.
    return (order == TUtf16Order::Little ? "\xFF\xFE" : "\xFE\xFF") + out;
}

TEST(SettingsSave, Utf16FileIsReadAndWrittenBackInUtf16)
{
    const struct {
        const char* file;
        TUtf16Order order;
    } cases[] = {{"settings-utf16le.ini", TUtf16Order::Little}, {"settings-utf16be.ini", TUtf16Order::Big}};
    for (const auto& c : cases) {
        TTempDir dir;
        // Works on a copy, so the save does not change the test data.
        const std::string file = dir.Write("minateru.ini", ReadFileBytes(TestDataDir() + "/" + c.file));
        TSettingsState state = ReadSettingsFile(file);
        EXPECT_EQ(state.BookMarks, (TList{"/写真/海.jpg", "/walls/"})) << c.file;

        state.BookMarks.push_back("/新しい/");
        state.LastShow = "/walls/";
        WriteSettingsFile(file, state);
        // Written as UTF-8 here and converted for the comparison. The state holds UTF-8 whatever
        // the file's encoding is, and the comment line with its non-ASCII text must survive the
        // round trip.
        const std::string expected = "; 壁紙\r\n[BookMarks]\r\nCount=3\r\n0=/写真/海.jpg\r\n1=/walls/\r\n2=/新しい/\r\n"
                                     "[File]\r\nLastshow=/walls/\r\n";
        EXPECT_EQ(ReadFileBytes(file), Utf16(expected, c.order)) << c.file;
        EXPECT_EQ(ReadSettingsFile(file).BookMarks, (TList{"/写真/海.jpg", "/walls/", "/新しい/"})) << c.file;
    }
}

TEST(SettingsSave, TextWithoutAUtf16FormIsRefusedNotMixedIn)
{
    TTempDir dir;
    const std::string before = Utf16("[BookMarks]\r\nCount=0\r\n", TUtf16Order::Little);
    const std::string file = dir.Write("minateru.ini", before);
    // The bytes after "/euc-jp/" are not valid UTF-8, so they cannot be converted. Writing them
    // raw would mix two encodings in one file; the save throws and the old bytes stay.
    EXPECT_THROW(WriteSettingsFile(file, Shown({"/euc-jp/\xC6\xFC\xCB\xDC/"})), EIniFileException);
    EXPECT_EQ(ReadFileBytes(file), before);
}

// The bookmarks the file holds.
TList Loaded(const std::string& file)
{
    return ReadSettingsFile(file).BookMarks;
}

TEST(SettingsSave, AKillAtAnyMomentLeavesTheOldListOrTheNew)
{
    TTempDir dir;
    const std::string file = dir.File("minateru.ini");
    // The lengths differ as well as the stems, so a list cut short or a Count that does not fit
    // its entries shows up as neither list.
    const TList oldList = Numbered("old", 300), newList = Numbered("new", 400);
    WriteSettingsFile(file, Shown(oldList));

    // The fixed seed gives the same delays on every run: between 500 and 20499 microseconds, so
    // that the kills fall at different points of the writing.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves over and over until it is killed, so the child never returns into the test
            // framework. Even rounds write the new list and odd ones the old, so the content keeps
            // changing from round to round.
            for (;;)
                WriteSettingsFile(file, Shown(round % 2 ? oldList : newList));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        // The child must be gone before the file is read; otherwise the check could race with a
        // save still running.
        waitpid(child, nullptr, 0);
        const TList list = Loaded(file);
        EXPECT_TRUE(list == oldList || list == newList) << "round " << round << ": " << list.size() << " entries";
    }
}

TEST(SettingsSave, ASaveWaitsForTheLockAndTheLaterCloseWins)
{
    TTempDir dir;
    const std::string file = dir.File("minateru.ini");
    const std::string before = "[BookMarks]\r\nCount=0\r\n";
    dir.Write("minateru.ini", before);
    // The lock is taken after the fork: a child that kept a copy of the locked
    // descriptor would hold the lock itself.
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte;
        // The child closes its copy of the write end. Otherwise read would never see the end of
        // the pipe if the parent went away, and the child would wait for ever.
        close(locked[1]);
        if (read(locked[0], &byte, 1) != 1)
            _exit(1);
        // No exception may leave the child, or it would run on as a second copy of the test
        // program. The parent sees a failed save as exit status 1.
        try {
            WriteSettingsFile(file, Shown({"/from/the/child/"}));
        } catch (...) {
            _exit(1);
        }
        // _exit and not exit: the handlers and buffered output inherited from the parent must not
        // run or be written twice.
        _exit(0);
    }
    close(locked[0]);
    // Held in an optional so that it can be released in the middle of the test.
    std::optional<TFileLock> lock(std::in_place, file);
    ASSERT_TRUE(lock->Locked());
    // One byte tells the child that the lock is taken; sent earlier, its save could finish before
    // there was anything to wait for.
    ASSERT_EQ(write(locked[1], "x", 1), 1);
    close(locked[1]);
    // Gives the child time to reach the lock. A save that ignored it would have changed the file
    // by the time the bytes are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFileBytes(file), before) << "the save did not wait for the lock";
    // Must come before waitpid: the child cannot finish while the lock is held, and the parent
    // would wait for it without end.
    lock.reset();
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Loaded(file), TList{"/from/the/child/"});

    // Two instances closing at once: each list is stored whole, the later one last.
    const TList first = Numbered("first", 300), second = Numbered("second", 300);
    for (int round = 0; round < 5; ++round) {
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = fork();
            if (children[k] == 0) {
                WriteSettingsFile(file, Shown(k ? second : first));
                // Leaves inside the loop, so the first child does not go on to fork a child of its
                // own.
                _exit(0);
            }
        }
        for (pid_t c : children)
            waitpid(c, nullptr, 0);
        const TList list = Loaded(file);
        // Which of the two saves comes last is left to chance, so either list is right. Both have
        // 300 entries, so only the stems can show a mixture.
        EXPECT_TRUE(list == first || list == second) << list.size() << " entries";
    }
}

}  // namespace

}  // namespace minateru
