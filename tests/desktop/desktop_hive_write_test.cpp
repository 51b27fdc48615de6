// SPDX-License-Identifier: GPL-2.0-or-later
// How an apply changes the hive file: both style values in one write, every line it
// does not change kept as it was, and the file parsed once for as long as it stays.
#include "desktop/desktop_apply.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop_fixture.h"
#include "platform/registry/hive.h"
#include "platform/registry/registry.h"
#include "platform/text/utf16.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace minateru {

using namespace win32;

namespace {

using namespace std::string_literals;
using DesktopHiveWrite = DesktopTest;

// Puts registry writes to a real hive file in the fixture's temporary folder and checks what lands
// on the disk. Most tests lay down a hive text, change it through the style, wallpaper or registry
// calls, and then look twice: at the raw bytes, for the layout, and through the readers, for the
// meaning. The hive kept in memory between calls is shared state here, so a test that rewrites the
// file by hand also relies on the next call noticing the new bytes. One test forks a child that
// applies settings until it is killed, and the parent then reads what was left. The helper below
// turns UTF-8 text into little-endian UTF-16 behind a byte order mark.
std::string Utf16(std::string_view text)
{
    std::string out;
    EXPECT_TRUE(CodePageToUtf16(text, TUtf16Order::Little, out, TCodePage::Utf8));
    return "\xFF\xFE" + out;
}

TEST_F(DesktopHiveWrite, KeepsEveryLineTheWriteDoesNotChange)
{
    // Spelled out without a line end, unlike DesktopSection(), so that a case can choose LF or
    // CRLF after it, or cut off the closing bracket to build the name of a subkey.
    const std::string desktop = "[HKEY_USERS\\.Default\\Control Panel\\Desktop]";
    // dsStretch stores "0" for TileWallpaper and "2" for WallpaperStyle. A value that exists is
    // changed where its last line stands; one that is new or deleted goes after the last value of
    // the key's last block, before blank lines and comments. Old lines keep their LF, while
    // written lines end in CRLF. A wrapped value is replaced with all its continuation lines. A
    // wrap cut short loses its trailing backslash, or the next line written would be read as its
    // continuation. A key known just as a parent gets a block of its own at the end.
    const struct {
        const char* label;
        std::string before;
        std::string after;
    } cases[] = {
        {"comments and an earlier duplicate",
         "REGEDIT4\r\n\r\n; my hand-written hive\r\n" + desktop +
             "\r\n\"TileWallpaper\"=\"1\"\r\n# kept too\r\n\"TileWallpaper\"=\"1\"\r\n\"Other\"=dword:1\r\n\r\n"
             "[HKEY_USERS\\.Default\\Software]\r\n\"x\"=\"y\" ; trailing note\r\n",
         "REGEDIT4\r\n\r\n; my hand-written hive\r\n" + desktop +
             "\r\n\"TileWallpaper\"=\"1\"\r\n# kept too\r\n\"TileWallpaper\"=\"0\"\r\n\"Other\"=dword:1\r\n"
             "\"WallpaperStyle\"=\"2\"\r\n\r\n"
             "[HKEY_USERS\\.Default\\Software]\r\n\"x\"=\"y\" ; trailing note\r\n"},
        {"LF line ends, no line end at the end", "REGEDIT4\n\n" + desktop + "\n\"WallpaperStyle\"=\"0\"",
         "REGEDIT4\n\n" + desktop + "\n\"WallpaperStyle\"=\"2\"\r\n\"TileWallpaper\"=\"0\"\r\n"},
        {"the key in two blocks", "REGEDIT4\r\n\r\n" + desktop + "\r\n\"A\"=\"1\"\r\n\r\n[HKEY_USERS\\.Default\\X]\r\n\r\n" +
                                      desktop + "\r\n\"B\"=\"2\"\r\n\r\n; end\r\n",
         "REGEDIT4\r\n\r\n" + desktop + "\r\n\"A\"=\"1\"\r\n\r\n[HKEY_USERS\\.Default\\X]\r\n\r\n" + desktop +
             "\r\n\"B\"=\"2\"\r\n\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n\r\n; end\r\n"},
        {"a deleted value", "REGEDIT4\r\n\r\n" + desktop + "\r\n\"TileWallpaper\"=\"1\"\r\n\"TileWallpaper\"=-\r\n",
         "REGEDIT4\r\n\r\n" + desktop +
             "\r\n\"TileWallpaper\"=\"1\"\r\n\"TileWallpaper\"=-\r\n\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n"},
        {"5.00 in UTF-16 with a wrapped value",
         Utf16("Windows Registry Editor Version 5.00\r\n\r\n; exported\r\n" + desktop +
               "\r\n\"TileWallpaper\"=hex(1):31,00,\\\r\n  00,00\r\n\"Wallpaper\"=\"/写真/a.bmp\"\r\n\r\n"),
         Utf16("Windows Registry Editor Version 5.00\r\n\r\n; exported\r\n" + desktop +
               "\r\n\"TileWallpaper\"=\"0\"\r\n\"Wallpaper\"=\"/写真/a.bmp\"\r\n\"WallpaperStyle\"=\"2\"\r\n\r\n")},
        {"a wrapped value cut short by the end of the file",
         "REGEDIT4\r\n\r\n" + desktop + "\r\n\"Bin\"=hex:01,02,\\\r\n; left over\r\n",
         "REGEDIT4\r\n\r\n" + desktop +
             "\r\n\"Bin\"=hex:01,02,\r\n\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n; left over\r\n"},
        {"the key only as a parent", "REGEDIT4\r\n\r\n" + desktop.substr(0, desktop.size() - 1) + "\\Sub]\r\n",
         "REGEDIT4\r\n\r\n" + desktop.substr(0, desktop.size() - 1) + "\\Sub]\r\n\r\n" + desktop +
             "\r\n\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // The file is replaced for each case while the hive of the case before may still be held
        // in memory, so the write has to start from these bytes.
        WriteHive(c.before);
        WriteDesktopStyle(dsStretch);
        // The whole file is compared, so a lost comment, a moved line or a changed line end fails
        // as surely as a wrong value.
        EXPECT_EQ(ReadFileBytes(hive), c.after) << c.label;
        EXPECT_EQ(ReadDesktopStyle(), dsStretch) << c.label;
    }
}

// Each write goes by the places the one before left in the hive it keeps, so a place
// that came out wrong would make the next write cut or duplicate lines.
TEST_F(DesktopHiveWrite, WritesInARowFindTheLinesTheEarlierOnesWrote)
{
    const std::string desktop = DesktopSection();
    WriteHive("REGEDIT4\r\n\r\n" + desktop + "\"Wallpaper\"=\"/a.bmp\"\r\n; note\r\n\r\n[HKEY_USERS\\.Default\\X]\r\n");
    // Adds two lines after "Wallpaper" and before the note, which shifts the places of everything
    // behind them.
    WriteDesktopStyle(dsStretch);
    WriteDesktopStyle(dsTile);
    // The new path has 25 characters against 6, so the two style lines behind it move by 19 bytes.
    // The next write has to use the moved places.
    SetDesktopWallpaper("/pictures/longer name.bmp");
    // Before this the values are "1" and "0" from dsTile; dsCenter makes them "0" and "0" on the
    // same lines, with no second copy of either.
    WriteDesktopStyle(dsCenter);
    EXPECT_EQ(ReadFileBytes(hive), "REGEDIT4\r\n\r\n" + desktop +
                                       "\"Wallpaper\"=\"/pictures/longer name.bmp\"\r\n\"TileWallpaper\"=\"0\"\r\n"
                                       "\"WallpaperStyle\"=\"0\"\r\n; note\r\n\r\n[HKEY_USERS\\.Default\\X]\r\n");
    std::string wallpaper;
    ASSERT_TRUE(ReadDesktopWallpaper(wallpaper));
    EXPECT_EQ(wallpaper, "/pictures/longer name.bmp");
}

TEST_F(DesktopHiveWrite, ValuesOfOneKeyReachTheFileTogetherWhenItCloses)
{
    WriteDesktopValues("\"TileWallpaper\"=\"1\"\r\n");
    // Taken as the reference for the check made while the key is still open.
    const std::string before = ReadFileBytes(hive);
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, kDesktopSubKey.data(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The length counts the terminating NUL, so "2" is stored as two bytes, as a REG_SZ value
    // holds it.
    const auto set = [&](const char* name, const char* text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const unsigned char*>(text),
                              static_cast<uint32_t>(strlen(text) + 1));
    };
    ASSERT_EQ(set("TileWallpaper", "0"), ERROR_SUCCESS);
    ASSERT_EQ(set("WallpaperStyle", "2"), ERROR_SUCCESS);
    // Both sets have succeeded, yet the file is untouched: an open key holds its changes back
    // until it closes.
    EXPECT_EQ(ReadFileBytes(hive), before);
    // The key reads its own values before they are in the file.
    char data[8] = {};
    // The size goes in as the room in the buffer; the two bytes of "2" and its NUL fit in the
    // eight.
    uint32_t size = sizeof data, type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "WallpaperStyle", nullptr, &type, reinterpret_cast<unsigned char*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(data, "2");
    // Closing is the step that writes, so its result is where a failed write could show.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Needs both values: with TileWallpaper alone the style would read as dsCenter, and with
    // WallpaperStyle alone the old "1" would still make it dsTile.
    EXPECT_EQ(ReadDesktopStyle(), dsStretch);
}

// Two settings, each of a style and a file, that an apply alternates between; killed
// at any moment, the hive holds one of them whole.
TEST_F(DesktopHiveWrite, AKillDuringAnApplyLeavesTheOldValuesOrTheNew)
{
    struct TSetting {
        TDisplayStyle style;
        std::string file;
    };
    // dsTile stores "1" and "0", dsStretch "0" and "2". A file caught with "0" and "0" would read
    // as dsCenter, which is neither setting, so that mix is noticed.
    const TSetting settings[] = {{dsTile, dir.Write("a.bmp", "a")}, {dsStretch, dir.Write("b.bmp", "b")}};
    const struct {
        const char* label;
        std::function<void(const TSetting&)> apply;
        // False where the apply writes the style alone: the recorded file then stays that of
        // settings[0] whatever the style, and comparing it would fail for dsStretch.
        bool withFile;
    } cases[] = {
        {"the style", [](const TSetting& s) { WriteDesktopStyle(s.style); }, false},
        {"an apply", [](const TSetting& s) { ApplyDesktopWallpaper(s.file, s.style); }, true},
    };
    // A fixed seed gives the same sequence of delay factors on each run.
    std::mt19937 random(2024);
    for (const auto& c : cases) {
        // The hive starts as settings[0] whole, so a child killed before its first write also
        // leaves a valid answer.
        WriteDesktopValues("\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=\"0\"\r\n\"Wallpaper\"=\"" +
                           settings[0].file + "\"\r\n");
        // The kills land anywhere in the child's first few applies, however long the
        // disk takes for one.
        const auto start = std::chrono::steady_clock::now();
        // Run in the parent to time one apply on this disk; it writes the values the hive already
        // holds.
        c.apply(settings[0]);
        const auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        for (int round = 0; round < 20; ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The loop has no end, so the child never gets back into the test framework to run
                // or report tests a second time.
                for (int i = 0;; ++i)
                    c.apply(settings[i % 2]);
            }
            // The factor runs from 1 to just under 4 applies: with once at 500 microseconds and a
            // remainder of 1500, the wait is 500 + 750 = 1250 microseconds.
            std::this_thread::sleep_for(once + once * static_cast<int>(random() % 3000) / 1000);
            kill(child, SIGKILL);
            // Waits until the child is really gone, so that it cannot write between the two reads
            // below, and leaves no zombie behind.
            waitpid(child, nullptr, 0);
            const TDisplayStyle style = ReadDesktopStyle();
            std::string file;
            ASSERT_TRUE(ReadDesktopWallpaper(file));
            // Style and file must come from the same entry; the style of one with the file of the
            // other matches nothing.
            const auto held = std::find_if(std::begin(settings), std::end(settings), [&](const TSetting& s) {
                return s.style == style && (!c.withFile || s.file == file);
            });
            EXPECT_NE(held, std::end(settings)) << c.label << ", round " << round << ": style " << style << ", " << file;
        }
    }
}

TEST_F(DesktopHiveWrite, AnUnchangedFileIsParsedOnce)
{
    WriteDesktopValues("\"TileWallpaper\"=\"1\"\r\n");
    std::shared_ptr<const TRegHive> first, second;
    std::string error;
    ASSERT_EQ(LoadHive(hive, first, error), THiveLoad::Loaded);
    ASSERT_EQ(LoadHive(hive, second, error), THiveLoad::Loaded);
    // The same object, not just equal content, is what shows that the second load did not parse.
    EXPECT_EQ(first.get(), second.get());

    // A write leaves the hive it wrote for the next reader.
    std::shared_ptr<const TRegHive> written;
    // The s suffix keeps the NUL inside the literal, so the data has two bytes; a plain literal
    // would end before it.
    ASSERT_EQ(WriteHiveValues(hive, {{std::string(kDesktopKeyPath), TRegValue{"WallpaperStyle", REG_SZ, "2\0"s}}}, written),
              THiveWrite::Written);
    ASSERT_EQ(LoadHive(hive, second, error), THiveLoad::Loaded);
    EXPECT_EQ(second.get(), written.get());
    EXPECT_EQ(second->FindKey(kDesktopKeyPath)->FindValue("WallpaperStyle")->Data, "2\0"s);

    // Another writer's bytes are parsed afresh.
    WriteDesktopValues("\"TileWallpaper\"=\"0\"\r\n");
    ASSERT_EQ(LoadHive(hive, second, error), THiveLoad::Loaded);
    // The pointers can be compared because written still owns the old hive, so its address cannot
    // have been used again for the new one.
    EXPECT_NE(second.get(), written.get());
    // TileWallpaper is "0" and the "2" written above is gone with the old file, so the style falls
    // to dsCenter. A stale hive would give dsStretch.
    EXPECT_EQ(ReadDesktopStyle(), dsCenter);
}

}  // namespace

}  // namespace minateru
