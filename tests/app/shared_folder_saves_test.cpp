// SPDX-License-Identifier: GPL-2.0-or-later
// Every file the program saves, put where another user left a link in a shared
// folder: the link is not followed, the file it names stays as it was, and the save
// gives its own message.
#include "composition/bmp_writer.h"
#include "desktop/desktop_style.h"
#include "platform/core/errors.h"
#include "settings/settings_file.h"
#include "support/env_var.h"
#include "support/hive_file.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace minateru {

namespace {

TEST(SharedFolderSaves, ALinkAnotherUserLeftIsNotFollowed)
{
    if (!MayGiveFilesAway())
        GTEST_SKIP() << "only root may give a link to another user";
    struct TCase {
        const char* label;
        // Saves to the link in the shared folder; the message it raises.
        std::function<void(const TTempDir&)> save;
        std::string message;
    };
    const TCase cases[] = {
        {"the wallpaper",
         [](const TTempDir& d) {
             TBitmap bitmap;
             bitmap.SetWidth(4);
             bitmap.SetHeight(4);
             SaveBitmapFile(bitmap, OthersLink(d.File("victim/file"), d.File("shared/w.bmp")));
         },
         "ファイル %/shared/w.bmp を作成できません"},
        {"the settings file",
         [](const TTempDir& d) {
             WriteSettingsFile(OthersLink(d.File("victim/file"), d.File("shared/minateru.ini")), {{}, "/walls/"});
         },
         "%/shared/minateru.ini に書き込めません"},
        {"the hive",
         [](const TTempDir& d) {
             // The configuration folder in a shared one, its minateru folder planted.
             const TEnvVar config("XDG_CONFIG_HOME", d.File("shared"));
             OthersLink(d.File("victim"), d.File("shared/minateru"));
             WriteDesktopStyle(dsTile);
         },
         "'TileWallpaper' の設定に失敗しました"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TTempDir dir;
        MakeSharedFolder(dir);
        dir.MakeDir("victim");
        // A hive the desktop key opens in, so that its write is tried.
        const std::string victim = dir.Write("victim/registry.reg", "REGEDIT4\r\n\r\n" + DesktopSection());
        dir.Write("victim/file", ReadFileBytes(victim));
        std::string message = c.message;
        if (const auto at = message.find('%'); at != std::string::npos)
            message.replace(at, 1, dir.Path());
        try {
            c.save(dir);
            ADD_FAILURE() << "saved";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(ReadFileBytes(dir.File("victim/file")), ReadFileBytes(victim));
        EXPECT_EQ(FolderNames(dir.File("victim")), (std::vector<std::string>{"file", "registry.reg"}));
    }
}

}  // namespace

}  // namespace minateru
