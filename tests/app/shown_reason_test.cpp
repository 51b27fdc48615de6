// SPDX-License-Identifier: GPL-2.0-or-later
// Why a desktop did not show the picture, as the back ends compose it (in English,
// as the log keeps it) and as the command line shows it, in the user's language.
#include "backends/backend.h"
#include "backends/fresh_copy.h"
#include "backends/reasons.h"
#include "platform/core/errors.h"
#include "support/env_var.h"
#include "support/temp_dir.h"
#include "widgets/language.h"
#include "widgets/shown_text.h"

#include <gtest/gtest.h>

namespace minateru {

namespace {
class ShownReason : public ::testing::Test {
protected:
    void TearDown() override { SetProgramLanguage(TLanguage::Japanese); }

    // The reason as the command line shows it in language.
    static std::string Shown(const std::string& reason, TLanguage language)
    {
        SetProgramLanguage(language);
        return ShownText(reason, Reason::Patterns(), "Reason");
    }
};
}  // namespace

// A copy for a desktop that takes some paths only, where none can be written: every
// note of the reason, also inside a back end's refusal among the others'.
TEST_F(ShownReason, EveryNoteOfAFreshCopysReason)
{
    const struct {
        TPathRule rule;
        const char *data, *folder;  // the data home's folder name, the picture's folder
        const char *english, *japanese;
    } cases[] = {
        {TPathRule::Utf8, "data", "w\xe4lls",
         "no copy could be written in the data folder, no copy could be written in the session's runtime folder, "
         "and the file's own path is not valid UTF-8",
         "データ フォルダにコピーを書き込めませんでした、セッションのランタイム フォルダにコピーを書き込めません"
         "でした、ファイル自身のパスにも UTF-8 として正しくない文字があります"},
        {TPathRule::SwayLiteral, "d`a`ta", "w;alls",
         "the data folder's path holds characters sway would not take literally, no copy could be written in the "
         "session's runtime folder, and the file's own path holds characters sway would not take literally",
         "データ フォルダのパスに sway がそのままでは受け取らない文字があります、セッションのランタイム フォルダに"
         "コピーを書き込めませんでした、ファイル自身のパスにも sway がそのままでは受け取らない文字があります"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        TTempDir dir;
        dir.MakeDir(std::string(c.data) + "/minateru");
        dir.Write(std::string(c.data) + "/minateru/desktop", "not a folder");
        dir.MakeDir("run");
        dir.Write("run/minateru", "not a folder");
        TEnvVar dataHome("XDG_DATA_HOME", dir.File(c.data));
        TEnvVar runtimeDir("XDG_RUNTIME_DIR", dir.File("run"));
        dir.MakeDir(c.folder);
        const TFreshCopy copy = FreshWallpaperCopy(dir.Write(std::string(c.folder) + "/w.bmp", "picture"), c.rule);
        ASSERT_EQ(copy.Path, "");
        EXPECT_EQ(copy.Reason, c.english);
        EXPECT_EQ(Shown(copy.Reason, TLanguage::Japanese), c.japanese);
        EXPECT_EQ(Shown(copy.Reason, TLanguage::English), copy.Reason);

        // As the choice of back ends gives it: the words of the refusal and of the
        // notes, and the list of back ends, each where they belong.
        const std::string refused =
            Reason::Joined(Reason::JoinedReasons, {FormatText(Reason::NotTakenBecause, {"sway", copy.Reason}),
                                                   FormatText(Reason::NotTaken, {"portal"})});
        EXPECT_EQ(Shown(refused, TLanguage::Japanese), "sway は画像を受け取りませんでした (" + std::string(c.japanese) +
                                                           ")。portal は画像を受け取りませんでした");
    }
}

// The reasons of every back end tried, joined; and the words of a path, which stay
// as they are.
TEST_F(ShownReason, TheBackEndsTriedInTurnAndPathsAsTheyAre)
{
    TTempDir dir;
    TEnvVar configHome("XDG_CONFIG_HOME", dir.MakeDir("config"));
    TEnvVar bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.File("no-bus"));
    // Plasma's shell is not on the bus, and the display does not open.
    TEnvVar display("DISPLAY", "no-such-display");
    const TShowReport report = ShowWallpaper(TDesktopSession{"KDE", "", "no-such-display", "", "x11"},
                                             TShowRequest::Of(dir.Write("w.bmp", "picture"), TWallpaperMode::Center));
    ASSERT_FALSE(report.Shown);
    EXPECT_EQ(report.Reason, "KDE is not running; X11 is not running");
    EXPECT_EQ(Shown(report.Reason, TLanguage::Japanese), "KDE は動いていません。X11 は動いていません");
    EXPECT_EQ(Shown(report.Reason, TLanguage::English), report.Reason);

    const std::string path = "/home/u/is not running; and, the data folder/w.bmp";
    const std::string unreadable = FormatText(Reason::PathUnreadable, {path});
    const std::string refused =
        Reason::Joined(Reason::JoinedReasons, {FormatText(Reason::NotTakenBecause, {"X11", unreadable}),
                                               FormatText(Reason::NotRunning, {"sway"})});
    EXPECT_EQ(Shown(refused, TLanguage::Japanese),
              "X11 は画像を受け取りませんでした (ファイル " + path + " を読み込めません)。sway は動いていません");
    // A text of no back end's, as it is.
    EXPECT_EQ(Shown("ファイル x を開けません", TLanguage::Japanese), "ファイル x を開けません");
}

}  // namespace minateru
