// SPDX-License-Identifier: GPL-2.0-or-later
// Compose and write the file, then record the style and activate it, one apply of
// the user's at a time.
#include "app/wallpaper_apply.h"

#include "app/applied_style.h"
#include "app/monitor_wallpapers.h"
#include "backends/fresh_copy.h"
#include "desktop/desktop_apply.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display/display.h"
#include "platform/core/errors.h"
#include "platform/files/user_folders.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

namespace {

constexpr std::string_view DestinationIsSourceText = "保存先 %s は元の画像ファイルと同じファイルです";
constexpr std::string_view NoSuchMonitorText = "モニター %s はありません（モニター: %s）";
constexpr std::string_view NoWallpaperForTheOthersText =
    "ほかのモニターの壁紙が記録されていません。先に --set だけで壁紙を設定してください";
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
    const std::vector<TMonitor> layout = CurrentLayout();
    const auto [width, height] = PrimaryScreenSize(layout);
    ComposeWallpaper(picture, style, width, height, destination, onProgress, cursor);
    // Monitors of other sizes get the picture composed for their own; a picture set
    // for one monitor alone gives way to this one.
    TMonitorValues values;
    values.Destination = FullWallpaperPath(destination);
    values.Wallpaper.Source = FullWallpaperPath(source);
    values.Wallpaper.Style = style;
    const bool fits = FitsEachMonitor(style);
    values.Wallpaper.Composed = {{fits ? width : 0, fits ? height : 0, values.Destination}};
    ComposeForLayout(picture, values.Wallpaper, layout, onProgress, cursor);
    TDesktopRequest request{destination, style, layout, {}, true};
    for (const TMonitor& monitor : layout)
        if (const TComposedPicture* own = values.Wallpaper.For(monitor.Area.Width, monitor.Area.Height);
            own && own->File != values.Destination)
            request.Monitors[monitor.Name] = {own->File, style};
    // WriteDesktopStyle, then SetDesktopWallpaper, with every value in one commit; the
    // program's own values follow those of the desktop key, never come without them.
    TDesktopReport report = ApplyDesktopWallpaper(request);
    WriteMonitorValues(values);
    KeepMonitorPictures(values.Files());
    // Beside the values, so that a --set after it can tell the styles they record alike.
    if (report.Recorded)
        RecordAppliedStyle(style);
    return report;
}

TDesktopReport ApplyMonitorWallpaperFile(const std::string& source, const TGraphic* picture, TDisplayStyle style,
                                         const std::string& monitor, const TProgressTextEvent& onProgress,
                                         const TBusyCursorHook& cursor)
{
    const TApplyLock lock(cursor);
    const std::vector<TMonitor> layout = CurrentLayout();
    const auto shown = std::find_if(layout.begin(), layout.end(), [&](const TMonitor& m) { return m.Name == monitor; });
    if (shown == layout.end() || monitor.empty()) {
        std::string names;
        for (const TMonitor& m : layout)
            names += (names.empty() ? "" : ", ") + m.Name;
        throw EInvalidOperation(FormatText(NoSuchMonitorText, {monitor, names.empty() ? "-" : names}));
    }
    std::string path;
    if (!ReadDesktopWallpaper(path) || path.empty())
        throw EInvalidOperation(std::string(NoWallpaperForTheOthersText));
    TMonitorValues values = ReadMonitorValues();
    const std::string file = NewMonitorPicturePath();
    if (file.empty())
        throw EFCreateError(FormatText(Msg::FCreateError, {ProgramDataFolder() + "/desktop"}));
    const bool fits = FitsEachMonitor(style);
    const int width = fits ? shown->Area.Width : ScreenWidth(), height = fits ? shown->Area.Height : ScreenHeight();
    ComposeWallpaper(picture, style, width, height, file, onProgress, cursor);
    values.Monitors[monitor] = {FullWallpaperPath(source), style, {{fits ? width : 0, fits ? height : 0, file}}};
    return ShowRecordedWallpapers(path, values, layout, {});
}

}  // namespace minateru
