// SPDX-License-Identifier: GPL-2.0-or-later
// The activation call, over the desktop half of an apply: it records the file and
// shows it in the recorded style. Being the system's call, it reports failure by its
// result and never raises.
#include "desktop/system_parameters.h"

#include "desktop/desktop_apply.h"

namespace minateru {

bool win32::SystemParametersInfoA(uint32_t uiAction, uint32_t, void* pvParam, uint32_t fWinIni)
{
    if (uiAction != SPI_SETDESKWALLPAPER || !pvParam)
        return false;
    return ApplyDesktopWallpaper(static_cast<const char*>(pvParam), std::nullopt, (fWinIni & SPIF_UPDATEINIFILE) != 0)
        .Show.Shown;
}

}  // namespace minateru
