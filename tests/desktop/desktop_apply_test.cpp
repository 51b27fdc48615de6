// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop half of an apply: the values the style and the activation call record,
// written together, and a hive file that cannot be read left as it is, silently but
// for the log.
#include "desktop/desktop_apply.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop_fixture.h"

#include <QLoggingCategory>
#include <QString>

#include <filesystem>
#include <sys/stat.h>

namespace minateru {

namespace {

using DesktopApply = DesktopTest;

// What the back ends' category logs while it lives.
class TBackendLog {
public:
    TBackendLog()
    {
        QLoggingCategory::setFilterRules("minateru.backends.info=true");
        previous_ = qInstallMessageHandler(&TBackendLog::Keep);
        Text().clear();
    }
    ~TBackendLog()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules("");
    }
    static std::string& Text()
    {
        static std::string text;
        return text;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && std::string_view(context.category) == "minateru.backends")
            Text() += message.toStdString() + "\n";
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(DesktopApply, RecordsWhatTheStyleAndTheActivationCallRecord)
{
    const std::string before = "REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\"\r\n; note\r\n";
    const std::string file = dir.Write("w.bmp", "not shown: no desktop in this test");
    for (TDisplayStyle style = dsFitCenter; style <= dsFitCenterHQ; ++style) {
        WriteHive(before);
        WriteDesktopStyle(style);
        SetDesktopWallpaper(file);
        const std::string byTheRules = ReadFileBytes(hive);

        WriteHive(before);
        const TDesktopReport report = ApplyDesktopWallpaper(file, style);
        EXPECT_TRUE(report.Recorded) << style;
        EXPECT_EQ(report.NotRecorded, "") << style;
        EXPECT_EQ(ReadFileBytes(hive), byTheRules) << style;
        EXPECT_FALSE(report.Show.Shown) << style;
    }
}

TEST_F(DesktopApply, HiveThatCannotBeReadIsLeftAloneAndTheFileShownAllTheSame)
{
    struct TCase {
        const char* label;
        std::string text;  // the hive's bytes; empty: a folder in its place
        const char* reason;
    };
    const TCase cases[] = {
        {"an unterminated string", "REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\r\n", "4 行目"},
        {"a value before any key", "REGEDIT4\r\n\"TileWallpaper\"=\"1\"\r\n", "2 行目"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0R", 4), "1 行目"},
        {"a folder", "", ""},
    };
    const std::string file = dir.Write("w.bmp", "not shown: no desktop in this test");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(hive);
        if (c.text.empty())
            std::filesystem::create_directories(hive);
        else
            WriteHive(c.text);
        const TBackendLog log;
        EXPECT_EQ(ReadDesktopStyle(), dsFitCenter);
        std::string path = "kept";
        EXPECT_FALSE(ReadDesktopWallpaper(path));
        EXPECT_EQ(path, "kept");
        EXPECT_NO_THROW(WriteDesktopStyle(dsTile));
        EXPECT_NO_THROW(SetDesktopWallpaper(file));
        const TDesktopReport report = ApplyDesktopWallpaper(file, dsStretch);
        EXPECT_FALSE(report.Recorded);
        EXPECT_NE(report.NotRecorded.find(hive), std::string::npos) << report.NotRecorded;
        EXPECT_NE(report.NotRecorded.find(c.reason), std::string::npos) << report.NotRecorded;
        // Shown all the same: here there is no desktop to show it on.
        EXPECT_EQ(report.Show.Reason, "no desktop to show it on");
        EXPECT_NE(TBackendLog::Text().find(report.NotRecorded), std::string::npos) << TBackendLog::Text();
        if (c.text.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(hive));
        } else {
            EXPECT_EQ(ReadFileBytes(hive), c.text);
        }
        EXPECT_EQ(FolderNames(dir.Path() + "/config/minateru"), std::vector<std::string>{"registry.reg"});
    }
}

// The rules' silent cases tell nothing: a missing key, a hive file without its write bit.
TEST_F(DesktopApply, KeyThatDoesNotOpenHasNoReason)
{
    for (const mode_t mode : {0644, 0444}) {
        WriteHive(mode == 0644 ? "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Other]\r\n"
                               : "REGEDIT4\r\n\r\n" + DesktopSection());
        chmod(hive.c_str(), mode);
        const TDesktopReport report = ApplyDesktopWallpaper(dir.Write("w.bmp", "x"), dsTile);
        EXPECT_FALSE(report.Recorded) << mode;
        EXPECT_EQ(report.NotRecorded, "") << mode;
        chmod(hive.c_str(), 0644);
    }
}

}  // namespace

}  // namespace minateru
