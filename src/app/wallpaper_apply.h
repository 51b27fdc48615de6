// SPDX-License-Identifier: GPL-2.0-or-later
// The apply sequence, one for the window's apply and the command line's --set.
#pragma once

#include "app/monitor_wallpapers.h"
#include "composition/composer.h"
#include "desktop/desktop_apply.h"
#include "platform/files/file_lock.h"

#include <optional>
#include <string>

namespace minateru {

// How long an apply waits for another one: longer than any apply takes.
inline constexpr int kApplyLockTimeoutMs = 60000;

// Serialises the applies of one user across processes, so that what one composes,
// records and shows is never mixed with another's (one's fresh copy removed by the
// other, say). Held on ApplyLockPath().
class TApplyLock {
public:
    // Waits for another apply, telling waiting; raises EInvalidOperation when the
    // other keeps it for timeoutMs. Where the lock file cannot be made (a read-only
    // folder), no apply can take it, and each goes on alone.
    explicit TApplyLock(const TLockWaitHook& waiting = {}, int timeoutMs = kApplyLockTimeoutMs);

private:
    std::optional<TFileLock> lock_;
};

// The lock file, in the program's configuration folder beside the desktop values.
std::string ApplyLockPath();

// Composes picture, read from the file source ("" when it has none), in style at
// the screen's size and writes it to destination, then records the style and the
// file in one commit and shows the file on the desktop, all under TApplyLock; once
// the values are recorded, the style is recorded as the one applied last. A
// destination that is source itself, by any name or link, is refused before anything
// is written. Raises what a step raises; the steps after it are not run.
TDesktopReport ApplyWallpaperFile(const std::string& source, const TGraphic* picture, TDisplayStyle style,
                                  const std::string& destination, const TProgressTextEvent& onProgress,
                                  const TBusyCursorHook& cursor);

// Composes picture in style for the monitor of that name alone (at the monitor's
// size for the fit styles) and shows it there, every other monitor showing what the
// values record; recorded in the program's own values, not in the desktop key, all
// under TApplyLock. Raises EInvalidOperation for a name the session has no monitor
// of, or when no wallpaper is recorded for the other monitors.
TDesktopReport ApplyMonitorWallpaperFile(const std::string& source, const TGraphic* picture, TDisplayStyle style,
                                         const std::string& monitor, const TProgressTextEvent& onProgress,
                                         const TBusyCursorHook& cursor);

}  // namespace minateru
