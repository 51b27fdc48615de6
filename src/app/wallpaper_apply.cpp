// SPDX-License-Identifier: GPL-2.0-or-later
// Compose and write the file, then record the style and activate it, one apply of
// the user's at a time.
#include "app/wallpaper_apply.h"

#include "app/applied_style.h"

#include "desktop/desktop_apply.h"
#include "graphics/display/display.h"
#include "platform/core/errors.h"
#include "platform/files/user_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

constexpr std::string_view DestinationIsSourceText = "保存先 %s は元の画像ファイルと同じファイルです";
constexpr std::string_view ApplyBusyText = "ほかの ミナテル が壁紙を設定中のため、壁紙を設定できません";

// Both name one existing file: the same name, another name, a hard link or a link.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return !a.empty() && !b.empty() && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string ApplyLockPath()
{
    return ProgramConfigFolder() + "/apply.lock";
}

TApplyLock::TApplyLock(const TLockWaitHook& waiting, int timeoutMs)
{
    const std::string path = ApplyLockPath();
    MakeFolders(ProgramConfigFolder());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    close(fd);
    lock_.emplace(path, timeoutMs, waiting);
    if (lock_->Busy())
        throw EInvalidOperation(std::string(ApplyBusyText));
}

TDesktopReport ApplyWallpaperFile(const std::string& source, const TGraphic* picture, TDisplayStyle style,
                                  const std::string& destination, const TProgressTextEvent& onProgress,
                                  const TBusyCursorHook& cursor)
{
    if (SameFile(source, destination))
        throw EFCreateError(FormatText(DestinationIsSourceText, {destination}));
    const TApplyLock lock(cursor);
    ComposeWallpaper(picture, style, ScreenWidth(), ScreenHeight(), destination, onProgress, cursor);
    // WriteDesktopStyle, then SetDesktopWallpaper, with every value in one commit.
    const TDesktopReport report = ApplyDesktopWallpaper(destination, style);
    // Beside the values, so that a --set after it can tell the styles they record alike.
    if (report.Recorded)
        RecordAppliedStyle(style);
    return report;
}

}  // namespace minateru
