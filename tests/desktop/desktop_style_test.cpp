// SPDX-License-Identifier: GPL-2.0-or-later
// The display style in the desktop values: written per style, read back in order,
// compared byte for byte, and left alone when the key does not open.
#include "desktop/desktop_key.h"
#include "desktop/desktop_style.h"
#include "desktop_fixture.h"
#include "platform/core/errors.h"
#include "platform/registry/reg_file.h"

#include <sys/stat.h>

namespace minateru {

using namespace win32;

namespace {

using namespace std::string_literals;

// Checks the mapping between a display style and its two registry strings in both directions, and
// what happens when the key or a value is not usable. Writes are verified through Stored, which
// parses the file's bytes itself, so a mistake shared by the style writer and reader cannot hide.
// Reads are verified from hand-written value lines. The tests also separate three outcomes: a key
// without values reads as dsCenter, a key that does not open reads as dsFitCenter and is not
// written, and a value of the wrong type throws.
class DesktopStyle : public DesktopTest {
protected:
    // Returns the data with its terminating NUL, so callers compare against two-byte strings. The
    // desktop key has to be in the file before this is called.
    std::string Stored(const std::string& name)
    {
        const TRegHive h = ParseRegFile(ReadFileBytes(hive));
        const TRegValue* v = h.FindKey(kDesktopKeyPath)->FindValue(name);
        if (!v)
            return "<missing>";
        EXPECT_EQ(v->Type, REG_SZ);
        return v->Data;
    }
};

TEST_F(DesktopStyle, EachStyleWritesItsValuesAndReadsBack)
{
    struct Case {
        TDisplayStyle style;
        const char* tile;
        const char* stretch;
        TDisplayStyle readBack;
    };
    // The two strings can tell just three styles apart. dsFitCenter, dsFitCenterHQ and the unknown
    // 7 are all stored as "0" and "0", so they come back as dsCenter.
    const Case cases[] = {
        {dsFitCenter, "0", "0", dsCenter}, {dsCenter, "0", "0", dsCenter},
        {dsTile, "1", "0", dsTile},        {dsStretch, "0", "2", dsStretch},
        {dsFitCenterHQ, "0", "0", dsCenter}, {7, "0", "0", dsCenter},
    };
    // No hive is laid down first: the first write starts without a file and still has to leave the
    // key there for Stored.
    for (const Case& c : cases) {
        WriteDesktopStyle(c.style);
        EXPECT_EQ(Stored("TileWallpaper"), c.tile + "\0"s) << c.style;
        EXPECT_EQ(Stored("WallpaperStyle"), c.stretch + "\0"s) << c.style;
        EXPECT_EQ(ReadDesktopStyle(), c.readBack) << c.style;
    }
}

TEST_F(DesktopStyle, ReadsValuesInOrderWithExactComparisons)
{
    struct Case {
        std::string lines;
        TDisplayStyle style;
    };
    // TileWallpaper is tested first and must be exactly "1". With "01" it is not, so
    // WallpaperStyle decides and "2" gives dsStretch; with "2 " neither matches and the result is
    // dsCenter. An expandable string is accepted like a plain one.
    const Case cases[] = {
        {"", dsCenter},
        {"\"TileWallpaper\"=\"\"\r\n\"WallpaperStyle\"=\"\"\r\n", dsCenter},
        {"\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=\"2\"\r\n", dsTile},
        {"\"TileWallpaper\"=\" 1\"\r\n", dsCenter},
        {"\"TileWallpaper\"=\"01\"\r\n\"WallpaperStyle\"=\"2\"\r\n", dsStretch},
        {"\"TileWallpaper\"=\"1 \"\r\n\"WallpaperStyle\"=\"2 \"\r\n", dsCenter},
        {"\"WallpaperStyle\"=\"2\"\r\n", dsStretch},
        {"\"TileWallpaper\"=hex(2):31,00\r\n", dsTile},
        {"\"TileWallpaper\"=hex(1):31,00,32,00\r\n", dsTile},  // text ends at the first NUL
        // Tiling wins before WallpaperStyle is read, whatever its type.
        {"\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=dword:00000002\r\n", dsTile},
    };
    for (const Case& c : cases) {
        WriteDesktopValues(c.lines);
        EXPECT_EQ(ReadDesktopStyle(), c.style) << c.lines;
    }
}

TEST_F(DesktopStyle, NonStringValueIsAnError)
{
    struct Case {
        std::string lines;
        std::string message;
    };
    // The type decides, not the bytes: 31,00 would spell "1" as a string but is refused as binary.
    // The second case has no TileWallpaper, so the reader gets as far as WallpaperStyle.
    const Case cases[] = {
        {"\"TileWallpaper\"=dword:00000001\r\n", "'TileWallpaper' のデータ型が不正です"},
        {"\"WallpaperStyle\"=hex(7):32,00,00\r\n", "'WallpaperStyle' のデータ型が不正です"},
        {"\"TileWallpaper\"=hex:31,00\r\n", "'TileWallpaper' のデータ型が不正です"},
    };
    for (const Case& c : cases) {
        WriteDesktopValues(c.lines);
        try {
            ReadDesktopStyle();
            // Reached when nothing was thrown, which would otherwise let the case pass unnoticed.
            ADD_FAILURE() << c.lines;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(DesktopStyle, KeyThatDoesNotOpenIsLeftAlone)
{
    struct Case {
        std::string text;
        mode_t mode;
    };
    const Case cases[] = {
        {"REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Software]\r\n", 0644},
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"TileWallpaper\"=\"1\"\r\n", 0644},
        // Readable but not writable: full access is refused, for root as well.
        {"REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\"\r\n", 0444},
    };
    for (const Case& c : cases) {
        WriteHive(c.text);
        // The mode is set after the text is written, since a file at 0444 could refuse that write.
        chmod(hive.c_str(), c.mode);
        // dsFitCenter is the answer for a key that does not open; an open key without values would
        // give dsCenter.
        EXPECT_EQ(ReadDesktopStyle(), dsFitCenter);
        EXPECT_NO_THROW(WriteDesktopStyle(dsTile));
        EXPECT_EQ(ReadFileBytes(hive), c.text);
        // Makes the file writable again for the WriteHive of a following case.
        chmod(hive.c_str(), 0644);
    }
}

TEST_F(DesktopStyle, RefusedWriteNamesTheValue)
{
    HKEY handle = 0;
    // The key is opened by a lower-case name, which still finds it, and for reading alone, so the
    // open succeeds and the refusal comes from the later set.
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, ".Default\\control panel\\desktop", 0, KEY_READ, &handle), ERROR_SUCCESS);
    const TDesktopKey key(handle);
    try {
        WriteStringValue(key, "TileWallpaper", "1");
        ADD_FAILURE();
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "'TileWallpaper' の設定に失敗しました");
    }
}

}  // namespace

}  // namespace minateru
