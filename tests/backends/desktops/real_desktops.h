// SPDX-License-Identifier: GPL-2.0-or-later
// The real desktop programs, each started headless in a session of its own as its
// users have it, and what they show compared with the composed BMP placed in its
// style on each monitor.
#pragma once

#include "support/desktop_session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace minateru {

// The program of this build tree: the test programs live in tests/, it above them.
std::string ProgramPath();

// A 24-bit BMP of w × h in four blocks of the colours, left/right over top/bottom,
// split off the middle: centred and stretched, it shows other colours in the middle
// of the screen.
std::string BlockBmp(int w, int h, const uint32_t colours[4]);

inline constexpr uint32_t kFirst[4] = {0xE01010, 0x10C020, 0x2040E0, 0xE0D020};
inline constexpr uint32_t kSecond[4] = {0x20E0E0, 0xE020E0, 0x808080, 0xF08000};

enum class TPlacement { Centre, Tile, Stretch };
enum class TTileGrid { MonitorCorner, MonitorCentre, ScreenCorner };

// The composed BMP is at the primary screen's size for both fit styles, so the
// desktop shows it centred as well.
inline TPlacement PlacementOfStyle(int style)
{
    return style == 2 ? TPlacement::Tile : style == 3 ? TPlacement::Stretch : TPlacement::Centre;
}

inline constexpr std::array<const char*, 5> kStyleNames = {"Fit", "Centre", "Tile", "Stretch", "FitResampled"};

inline const std::vector<TMonitorRect> kOne = {{0, 0, 640, 480}};
inline const std::vector<TMonitorRect> kTwo = {{0, 0, 640, 480}, {640, 0, 640, 480}};

// One desktop: how to start it and restart its program in a session, and what of
// the screen is its own drawing rather than the wallpaper.
struct TDesktop {
    using TStep = std::function<std::string(TTestDesktop&)>;
    TDesktop(const char* name, const char* currentDesktop, std::vector<TMonitorRect> monitors, TStep start,
             TStep restart)
        : Name(name),
          CurrentDesktop(currentDesktop),
          Monitors(std::move(monitors)),
          Start(std::move(start)),
          Restart(std::move(restart))
    {
    }

    const char* Name;
    const char* CurrentDesktop;
    std::vector<TMonitorRect> Monitors;
    // "" when it runs, else why it cannot (the test skips with it).
    TStep Start;
    // Ends the program that draws the desktop and starts it again; "" when done.
    TStep Restart;
    // Rows of the first monitor that its panels cover.
    int PanelTop = 0;
    int PanelBottom = 0;
    // Where the desktop starts its tile grid: each monitor's corner, unless it centres
    // the grid on each monitor or draws one grid over the whole screen.
    TTileGrid Tiles = TTileGrid::MonitorCorner;
    // Styles whose picture the desktop lays out its own way, with why: not compared.
    std::map<int, std::string> OwnLayout;
};

inline void PrintTo(const TDesktop& desktop, std::ostream* out)
{
    *out << desktop.Name;
}

// Every desktop, on one monitor and on two.
std::vector<TDesktop> Desktops();

// Starts of single desktops; with connected, only the first outputs are on at first.
std::string StartXfce(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, std::size_t connected = SIZE_MAX);
// profileStyle: the WallpaperMode of a profile as its user left it; null for none.
std::string StartLxqt(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, std::size_t connected,
                      const char* profileStyle);
std::string StartPcmanfmQt(TTestDesktop& s);
std::string StartPlasma(TTestDesktop& s, const std::vector<TMonitorRect>& monitors);

// Ends the desktop's program as a logout does (SIGTERM, as a session manager sends it,
// on which several save their settings) and starts it again.
std::string Restart(TTestDesktop& s, const std::function<std::string(TTestDesktop&)>& start);

// Once the desktop program has drawn over the whole screen, which the X servers leave
// black: before that a picture set may be missed, or drawn over with the defaults.
bool DrawnOver(TTestDesktop& s);

// The program's --set of the picture in the style at the destination.
void ApplyPicture(TTestDesktop& s, const std::string& picture, int style, const std::string& destination);
// --restore, as a login's autostart entry runs it; "" when it exits 0 without a word.
std::string RestoreAsALoginDoes(TTestDesktop& s);
// The destination shown in the style on each of the desktop's monitors, within a
// time; label names the screen shot kept under MINATERU_TEST_SHOTS.
void ExpectShown(TTestDesktop& s, const TDesktop& desktop, const std::string& destination, int style,
                 const std::string& label);

}  // namespace minateru
