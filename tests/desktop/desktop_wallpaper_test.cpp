// SPDX-License-Identifier: GPL-2.0-or-later
// The recorded wallpaper path, the activation call's record of it, and the
// default destination in the data folder.
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/windows_directory.h"
#include "desktop_fixture.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

using DesktopWallpaper = DesktopTest;

// Checks how the wallpaper path travels between the registry and its callers, and where the
// default picture file goes. Reads hand back the stored string as it stands, without expanding
// variables, and report a missing key by their result. Activation turns its argument into a full
// path before recording it, and leaves the hive alone if the key cannot be opened for writing. The
// folder tests change environment variables and depend on the order in which those are set and put
// back.
TEST_F(DesktopWallpaper, ReadsTheRecordedPathUnchanged)
{
    struct Case {
        std::string lines;
        std::string path;
    };
    const Case cases[] = {
        {"\"Wallpaper\"=hex(2):25,48,4f,4d,45,25,2f,61,2e,62,6d,70,00\r\n", "%HOME%/a.bmp"},
        {"\"Wallpaper\"=\"/pics/ミナテル.bmp\"\r\n", "/pics/ミナテル.bmp"},
        {"\"Wallpaper\"=\"\"\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        WriteDesktopValues(c.lines);
        // Starts with other text so that an empty or absent value is seen to clear the argument,
        // not merely to leave it alone.
        std::string path = "stale";
        EXPECT_TRUE(ReadDesktopWallpaper(path));
        EXPECT_EQ(path, c.path);
    }
    WriteHive("REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Software]\r\n");
    std::string path = "kept";
    // Without the key the result is false and the argument keeps its text. A key that lacks the
    // value gives true and an empty path instead.
    EXPECT_FALSE(ReadDesktopWallpaper(path));
    EXPECT_EQ(path, "kept");
}

TEST_F(DesktopWallpaper, ActivationRecordsTheFullPath)
{
    const std::string file = dir.Write("a.bmp", "not shown: no desktop in this test");
    SetDesktopWallpaper(file);
    std::string path;
    ASSERT_TRUE(ReadDesktopWallpaper(path));
    EXPECT_EQ(path, file);

    // A relative destination names the file in the current folder; the record
    // must still name it once the folder changes.
    const std::string previous = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    SetDesktopWallpaper("a.bmp");
    // Goes back before any check that could end the test, so that later tests run in the folder
    // they expect.
    ASSERT_EQ(chdir(previous.c_str()), 0);
    ASSERT_TRUE(ReadDesktopWallpaper(path));
    // The full path was built from the current folder, which the system reports with symbolic
    // links resolved; the temporary folder's own path may contain some, so the expected path is
    // resolved too.
    EXPECT_EQ(path, std::filesystem::canonical(file).string());
}

TEST_F(DesktopWallpaper, ActivationWithoutTheKeyChangesNothing)
{
    const std::string text = "REGEDIT4\r\n\r\n" + DesktopSection() + "\"Wallpaper\"=\"/old.bmp\"\r\n";
    WriteHive(text);
    // The key is in the file, but full access to it is refused because the file is read-only.
    chmod(hive.c_str(), 0444);
    EXPECT_NO_THROW(SetDesktopWallpaper(dir.Write("a.bmp", "x")));
    EXPECT_EQ(ReadFileBytes(hive), text);
}

TEST_F(DesktopWallpaper, DefaultDestinationIsInTheDataFolder)
{
    EXPECT_EQ(WindowsDirectory(), dir.Path() + "/data/minateru/");
    // The folder did not exist before the call above, so asking for the directory is also what
    // creates it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/data/minateru"));
    EXPECT_EQ(DefaultDestination(), dir.Path() + "/data/minateru/ミナテル.bmp");

    // With the variable unset the path is built from HOME. These objects are destroyed in reverse
    // order, so each puts back the value the one before it had set, ending with the fixture's.
    TEnvVar unset("XDG_DATA_HOME", std::nullopt);
    TEnvVar home("HOME", dir.Path() + "/home");
    EXPECT_EQ(DefaultDestination(), dir.Path() + "/home/.local/share/minateru/ミナテル.bmp");
    // A relative value counts as unset, so the result falls back to HOME again.
    TEnvVar relative("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(WindowsDirectory(), dir.Path() + "/home/.local/share/minateru/");
}

TEST_F(DesktopWallpaper, LongDataFolderIsNotCut)
{
    // Three names of 120 characters and two slashes add 362 characters to the temporary folder's
    // path, while one name stays within the 255 bytes that Linux file systems commonly allow.
    const std::string longName(120, 'd');
    const std::string base = dir.MakeDir(longName + "/" + longName + "/" + longName);
    TEnvVar deep("XDG_DATA_HOME", base);
    EXPECT_EQ(WindowsDirectory(), base + "/minateru/");
}

}  // namespace

namespace {

// A hive as the registry editor exports it: 5.00, UTF-16LE with BOM, CRLF.
TEST_F(DesktopWallpaper, ReadsAnExportedHiveAndKeepsItsValues)
{
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n"
                             "\"TileWallpaper\"=\"1\"\r\n"
                             "\"Wallpaper\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\r\n"
                             "  4c,00,45,00,25,00,5c,00,61,00,2e,00,62,00,6d,00,70,00,00,00\r\n\r\n";
    std::string utf16 = "\xFF\xFE";
    // A zero high byte is enough because the text is pure ASCII; other characters would need a
    // real conversion.
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    WriteHive(utf16);
    EXPECT_EQ(ReadDesktopStyle(), dsTile);
    std::string path;
    ASSERT_TRUE(ReadDesktopWallpaper(path));
    EXPECT_EQ(path, "%USERPROFILE%\\a.bmp");

    // Changes the style lines in the UTF-16 file. The path is checked again afterwards because its
    // wrapped hex lines stand right behind TileWallpaper.
    WriteDesktopStyle(dsStretch);
    EXPECT_EQ(ReadDesktopStyle(), dsStretch);
    ASSERT_TRUE(ReadDesktopWallpaper(path));
    EXPECT_EQ(path, "%USERPROFILE%\\a.bmp");
}

}  // namespace

}  // namespace minateru
