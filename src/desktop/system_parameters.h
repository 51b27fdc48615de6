// SPDX-License-Identifier: GPL-2.0-or-later
// The system call that activates a wallpaper file: it records the file in the
// desktop key, then shows it on the running desktop in the recorded style.
#pragma once

#include <cstdint>

namespace minateru::win32 {

inline constexpr uint32_t SPI_SETDESKWALLPAPER = 20;
inline constexpr uint32_t SPIF_UPDATEINIFILE = 1;
inline constexpr uint32_t SPIF_SENDWININICHANGE = 2;

// SPI_SETDESKWALLPAPER only: pvParam is the NUL-terminated path. With
// SPIF_UPDATEINIFILE the path is recorded as Wallpaper. False when nothing was shown.
bool SystemParametersInfoA(uint32_t uiAction, uint32_t uiParam, void* pvParam, uint32_t fWinIni);

}  // namespace minateru::win32
