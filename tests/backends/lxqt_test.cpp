// SPDX-License-Identifier: GPL-2.0-or-later
// The LXQt back end: what it writes into pcmanfm-qt's settings file, read back with
// Qt's own settings reader as pcmanfm-qt reads it, and the screen-sized picture it
// hands over in place of the file.
#include "backends/backends.h"
#include "backends/qsettings_text.h"
#include "backends/wallpaper_pixels.h"
#include "platform/process/process.h"
#include "platform/text/utf8.h"
#include "support/bmp_files.h"
#include "support/env_var.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QSettings>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace minateru {

namespace {

// What the reader must give for a value: its UTF-8 as characters, every other byte
// as its own escape character.
QString ReadBackOf(const std::string& value)
{
    QString text;
    for (std::size_t pos = 0; pos < value.size();) {
        char32_t cp = 0;
        if (NextUtf8(value, pos, cp)) {
            text += QString::fromUcs4(&cp, 1);
        } else {
            text += QChar(static_cast<char16_t>(kByteEscape + static_cast<unsigned char>(value[pos])));
            ++pos;
        }
    }
    return text;
}

// The characters' codes, for a failure's message.
std::string Codes(const QString& text)
{
    std::string out;
    for (const QChar c : text) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "%x ", static_cast<unsigned>(c.unicode()));
        out += hex;
    }
    return out;
}

// A printable form of a value for a failure's message.
std::string Shown(const std::string& value)
{
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02x>", byte);
            out += hex;
        }
    }
    return out;
}

TEST(QSettingsText, EveryPathReadsBackAsWritten)
{
    TTempDir dir;
    const std::string before =
        "[Desktop]\nWallpaper=/old.png\nWallpaperMode=zoom\nBgColor=#102030\n\n[Window]\nWidth=640\n";
    std::vector<std::string> paths;
    // Every byte, each followed by hex digits (a control character's escape must not
    // take them in) and by itself again.
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        paths.push_back(std::string("/w/") + c + "b1f" + c + "z" + c + "/p.bmp");
    }
    std::string all = "/";
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    paths.push_back(all);
    paths.push_back(std::string(all.rbegin(), all.rend() - 1));
    paths.insert(paths.end(), {
                                  "/home/o'brien/壁紙 ミナテル.bmp",
                                  "@Invalid()",
                                  "@@twice",
                                  " edges ",
                                  "/a,b;c=d#e/\"q\"\\x1b\\",
                                  "/sjis/\x83\x7e\x83\x69/w.bmp",
                                  "/latin1/caf\xe9"
                                  "cafe",
                                  "/overlong/\xc0\xaf"
                                  "a",
                                  "/surrogate/\xed\xa0\x80"
                                  "b",
                                  "/cut/\xe3\x81",
                                  "/continuation/\x80"
                                  "Ab",
                                  "/beyond/\xf4\x90\x80\x80",
                                  "/tab\tnewline\ncr\r/x",
                              });
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        SCOPED_TRACE(Shown(path));
        // A file of its own each time: Qt keeps what it read of a file by its name.
        const std::string file =
            dir.Write("settings-" + std::to_string(i) + ".conf",
                      WithDesktopKeys(before, {{"Wallpaper", QSettingsValue(path)}, {"WallpaperMode", "tile"}}));
        const QSettings read(QString::fromStdString(file), QSettings::IniFormat);
        ASSERT_EQ(read.status(), QSettings::NoError);
        EXPECT_EQ(Codes(read.value("Desktop/Wallpaper").toString()), Codes(ReadBackOf(path)));
        EXPECT_EQ(read.value("Desktop/WallpaperMode").toString(), "tile");
        EXPECT_EQ(read.value("Desktop/BgColor").toString(), "#102030");
        EXPECT_EQ(read.value("Window/Width").toInt(), 640);
    }
}

// A BMP of w × h in four blocks, left/right over top/bottom.
std::string BlockBmp(int w, int h)
{
    const uint32_t colours[4] = {0xE01010, 0x10C020, 0x2040E0, 0xE0D020};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)]);
    return MakeBmp(w, h, 24, pixels);
}

// pcmanfm-qt keeps the mode it started with whatever it is told, so it is handed the
// picture already placed on each monitor, at the size it draws, in one mode.
TEST(WallpaperLxqt, HandsOverThePicturePlacedOnEachMonitor)
{
    TXvfbServer server;
    if (!server.Start(1000, 400, 24))
        GTEST_SKIP() << "Xvfb did not start";
    TTempDir dir;
    TEnvVar config("XDG_CONFIG_HOME", dir.Path() + "/config");
    TEnvVar data("XDG_DATA_HOME", dir.Path() + "/data");
    TEnvVar display("DISPLAY", server.Display());
    // Two monitors of different sizes, the second lower down.
    if (RunProcess({"xrandr", "--setmonitor", "left", "600/159x400/106+0+0", "screen"}, 10000) != 0 ||
        RunProcess({"xrandr", "--setmonitor", "right", "400/106x300/79+600+100", "none"}, 10000) != 0)
        GTEST_SKIP() << "xrandr cannot make monitors (x11-xserver-utils)";
    const std::string picture = dir.Write("picture.bmp", BlockBmp(150, 90));
    dir.MakeDir("config/pcmanfm-qt/lxqt");
    TWallpaperImage source;
    ASSERT_TRUE(ReadWallpaperImage(BlockBmp(150, 90), source));
    const std::vector<TScreenArea> both = {{0, 0, 600, 400}, {600, 100, 400, 300}};
    const std::vector<TScreenArea> first = {{0, 0, 600, 400}};
    const struct {
        const char* perScreen;
        int width, height;
        const std::vector<TScreenArea>& areas;
    } cases[] = {
        {"false", 1000, 400, both},
        // Each monitor then shows the whole file: the first one's picture.
        {"true", 600, 400, first},
    };
    int reads = 0;
    for (const auto& c : cases) {
        for (const TWallpaperMode mode : {TWallpaperMode::Center, TWallpaperMode::Tile, TWallpaperMode::Stretch}) {
            SCOPED_TRACE(std::string("per screen ") + c.perScreen + ", mode " + std::to_string(static_cast<int>(mode)));
            const std::string settings = dir.Write("config/pcmanfm-qt/lxqt/settings.conf",
                                                   std::string("[Desktop]\nBgColor=#204060\nPerScreenWallpaper=") +
                                                       c.perScreen + "\nWallpaperMode=center\n");
            TLxqtBackend lxqt;
            ASSERT_TRUE(lxqt.Record(picture, mode));
            // A file of its own each time: Qt keeps what it read of a file by its name.
            QSettings read(
                QString::fromStdString(dir.Write("read-" + std::to_string(++reads) + ".conf", ReadFileBytes(settings))),
                QSettings::IniFormat);
            EXPECT_EQ(read.value("Desktop/WallpaperMode").toString(), "stretch");
            EXPECT_EQ(read.value("Desktop/BgColor").toString(), "#204060");
            TWallpaperImage shown;
            ASSERT_TRUE(
                ReadWallpaperImage(ReadFileBytes(read.value("Desktop/Wallpaper").toString().toStdString()), shown));
            TWallpaperImage expected;
            expected.Width = c.width;
            expected.Height = c.height;
            expected.Pixels.resize(static_cast<std::size_t>(c.width) * c.height);
            RenderWallpaperBand(RowsOf(source), mode, c.width, c.height, c.areas, 0, c.height, expected.Pixels.data(),
                                static_cast<std::size_t>(c.width), 0x204060);
            EXPECT_EQ(shown.Width, expected.Width);
            EXPECT_EQ(shown.Height, expected.Height);
            EXPECT_TRUE(shown.Pixels == expected.Pixels);
        }
    }
    // Without an X screen, a copy of the file itself in its own mode.
    display.Set(nullptr);
    dir.Write("config/pcmanfm-qt/lxqt/settings.conf", "[Desktop]\n");
    TLxqtBackend lxqt;
    ASSERT_TRUE(lxqt.Record(picture, TWallpaperMode::Tile));
    QSettings read(QString::fromStdString(
                       dir.Write("read.conf", ReadFileBytes(dir.Path() + "/config/pcmanfm-qt/lxqt/settings.conf"))),
                   QSettings::IniFormat);
    EXPECT_EQ(read.value("Desktop/WallpaperMode").toString(), "tile");
    EXPECT_EQ(ReadFileBytes(read.value("Desktop/Wallpaper").toString().toStdString()), ReadFileBytes(picture));
}

// pcmanfm-qt saves the style it started with over the recorded one at its exit, so a
// restore brings the style back while the profile still names the program's picture.
TEST(WallpaperLxqt, ARestoreIsNeededWhileTheDesktopNamesTheCopy)
{
    TTempDir dir;
    TEnvVar config("XDG_CONFIG_HOME", dir.Path() + "/config");
    TEnvVar data("XDG_DATA_HOME", dir.Path() + "/da'ta \"ミナテル\", x");
    TEnvVar display("DISPLAY", std::nullopt);
    const TLxqtBackend lxqt;
    EXPECT_TRUE(lxqt.KeepsSetting()) << "no profile yet";
    dir.MakeDir("config/pcmanfm-qt/lxqt");
    dir.MakeDir("config/pcmanfm-qt/default");
    const std::string mine = "[Desktop]\nWallpaper=/home/user/mine.png\nWallpaperMode=zoom\n";
    dir.Write("config/pcmanfm-qt/lxqt/settings.conf", mine);
    dir.Write("config/pcmanfm-qt/default/settings.conf", mine);
    EXPECT_TRUE(lxqt.KeepsSetting()) << "the user's own picture";
    TLxqtBackend recording;
    ASSERT_TRUE(recording.Record(dir.Write("a.bmp", "x"), TWallpaperMode::Tile));
    // As pcmanfm-qt's exit leaves it: the copy in the style it started with.
    const std::string recorded = ReadFileBytes(dir.Path() + "/config/pcmanfm-qt/lxqt/settings.conf");
    dir.Write("config/pcmanfm-qt/lxqt/settings.conf",
              recorded.substr(0, recorded.find("WallpaperMode=")) + "WallpaperMode=none\n");
    EXPECT_FALSE(lxqt.KeepsSetting());
    dir.Write("config/pcmanfm-qt/lxqt/settings.conf", mine);
    EXPECT_FALSE(lxqt.KeepsSetting()) << "another profile still names the copy";
    dir.Write("config/pcmanfm-qt/default/settings.conf", mine);
    EXPECT_TRUE(lxqt.KeepsSetting()) << "the user's own picture everywhere";
}

}  // namespace

}  // namespace minateru
