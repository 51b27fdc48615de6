// The LXQt back end's record in pcmanfm-qt's settings file, read back with Qt's own
// settings reader, as pcmanfm-qt reads it.
#include "backends/backends.h"
#include "platform/text/utf8.h"
#include "support/env_var.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <QString>

#include <cstdio>

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace minateru {

namespace {

// What the reader must give for a path: its UTF-8 as characters, and every byte that
// is not UTF-8 as the character of its own value, so that no two paths read alike.
QString ReadBackOf(const std::string& path)
{
    QString text;
    for (std::size_t pos = 0; pos < path.size();) {
        char32_t cp = 0;
        if (NextUtf8(path, pos, cp)) {
            text += QString::fromUcs4(&cp, 1);
        } else {
            text += QChar(static_cast<unsigned char>(path[pos]));
            ++pos;
        }
    }
    return text;
}

// The characters' codes, for a failure's message.
std::string Codes(const QString& text)
{
    std::string out;
    for (const char32_t cp : text.toUcs4()) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "%x ", static_cast<unsigned>(cp));
        out += hex;
    }
    return out;
}

// A printable form of a path for a failure's message.
std::string Shown(const std::string& path)
{
    std::string out;
    for (const char c : path) {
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

class WallpaperLxqt : public ::testing::Test {
protected:
    TTempDir dir;
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path() + "/config"};
    TEnvVar data{"XDG_DATA_HOME", dir.Path() + "/data"};
    // No screen: the record names the file it is given.
    TEnvVar display{"DISPLAY", std::nullopt};
    const std::string settings = dir.Path() + "/config/pcmanfm-qt/lxqt/settings.conf";
};

TEST_F(WallpaperLxqt, EveryPathReadsBackAsRecorded)
{
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    dir.Write("config/pcmanfm-qt/lxqt/settings.conf",
              "[Desktop]\nWallpaper=/old.png\nWallpaperMode=zoom\nBgColor=#102030\n\n[Window]\nWidth=640\n");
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
                                  "/latin1/caf\xe9" "cafe",
                                  "/overlong/\xc0\xaf" "a",
                                  "/surrogate/\xed\xa0\x80" "b",
                                  "/cut/\xe3\x81",
                                  "/continuation/\x80" "Ab",
                                  "/beyond/\xf4\x90\x80\x80",
                                  "/tab\tnewline\ncr\r/x",
                              });
    for (const std::string& path : paths) {
        SCOPED_TRACE(Shown(path));
        TLxqtBackend lxqt;
        ASSERT_TRUE(lxqt.Record(path, TWallpaperMode::Tile));
        QSettings read(QString::fromStdString(settings), QSettings::IniFormat);
        ASSERT_EQ(read.status(), QSettings::NoError);
        EXPECT_EQ(Codes(read.value("Desktop/Wallpaper").toString()), Codes(ReadBackOf(path)));
        EXPECT_EQ(read.value("Desktop/WallpaperMode").toString(), "tile");
        EXPECT_EQ(read.value("Desktop/BgColor").toString(), "#102030");
        EXPECT_EQ(read.value("Window/Width").toInt(), 640);
    }
}

}  // namespace

}  // namespace minateru
