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

// Each monitor shows the picture composed for it: at its own size for both fit
// styles, so the desktop shows it centred as well.
inline TPlacement PlacementOfStyle(int style)
{
    return style == 2 ? TPlacement::Tile : style == 3 ? TPlacement::Stretch : TPlacement::Centre;
}

inline constexpr std::array<const char*, 5> kStyleNames = {"Fit", "Centre", "Tile", "Stretch", "FitResampled"};

inline const std::vector<TMonitorRect> kOne = {{0, 0, 640, 480}};
inline const std::vector<TMonitorRect> kTwo = {{0, 0, 640, 480}, {640, 0, 640, 480}};
// The usual desk of monitors of other sizes: beside the primary one, a larger one
// and one turned upright.
inline const std::vector<TMonitorRect> kMixed = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}, {4480, 0, 1080, 1920}};
// A monitor desktops draw at scale 2.
inline const std::vector<TMonitorRect> kLarge = {{0, 0, 3840, 2160}};

// The name the session gives monitor i: sway's headless outputs, the dummy driver's
// outputs, or the RandR monitors StartX makes.
std::string MonitorName(const TTestDesktop& s, std::size_t i);

// One desktop: how to start it and restart its program in a session, and what of
// the screen is its own drawing rather than the wallpaper.
struct TDesktop {
    using TStep = std::function<std::string(TTestDesktop&)>;
    TDesktop(std::string name, const char* currentDesktop, std::vector<TMonitorRect> monitors, TStep start,
             TStep restart)
        : Name(std::move(name)),
          CurrentDesktop(currentDesktop),
          Monitors(std::move(monitors)),
          Start(std::move(start)),
          Restart(std::move(restart))
    {
    }

    std::string Name;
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
    // One picture over all monitors: where the monitors show different pictures, the
    // program places each monitor's, and tiles from the monitor's corner.
    bool OnePicture = false;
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
// At a scale other than 1 on the dummy driver's outputs, as GNOME's display settings
// set it: the interface's scaling factor and each monitor's scale.
std::string StartGnome(TTestDesktop& s, const std::vector<TMonitorRect>& monitors, int scale = 1,
                       std::size_t connected = SIZE_MAX);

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
// What a monitor shows: a picture file composed in a style.
struct TShownPicture {
    std::string Picture;
    int Style = 1;
};

// Each monitor showing its picture as the program's own composer makes it for that
// monitor, placed in the style, within a time; label names the screen shot kept
// under MINATERU_TEST_SHOTS.
void ExpectShown(TTestDesktop& s, const TDesktop& desktop, const std::vector<TShownPicture>& monitors,
                 const std::string& label);
// The destination holds the program's own composition of the picture in the style
// for the primary monitor, the first of the desktop's, byte for byte.
void ExpectPrimarysComposition(TTestDesktop& s, const TDesktop& desktop, const std::string& destination,
                               const TShownPicture& shown, const std::string& label);
// Every monitor the same picture.
void ExpectShown(TTestDesktop& s, const TDesktop& desktop, const std::string& picture, int style,
                 const std::string& label);

}  // namespace minateru
