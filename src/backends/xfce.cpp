// SPDX-License-Identifier: GPL-2.0-or-later
// XFCE, through its settings daemon's command-line tool. xfdesktop 4.18 reads one
// backdrop per monitor connector and workspace, so every connector the X server
// reports is set, also in a profile where xfdesktop never wrote its properties, and
// a restore sets the monitors and workspaces that came since.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/tool.h"
#include "backends/x11_monitors.h"

#include <set>
#include <string_view>
#include <vector>

namespace minateru {

namespace {

constexpr std::string_view kImage = "/last-image";

}  // namespace

bool TXfceBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const TWallpaperMode mode = request.Picture.Mode;
    // xfconf keeps text, which takes UTF-8 only.
    const TFreshCopy fresh = FreshWallpaperCopy(file, TPathRule::Utf8);
    if (fresh.Path.empty())
        return Refuse(fresh.Reason);
    const std::string& copy = fresh.Path;
    // XFCE's image styles: 1 centred, 2 tiled, 3 stretched.
    const std::string style = mode == TWallpaperMode::Tile ? "2" : mode == TWallpaperMode::Stretch ? "3" : "1";
    // The backdrops xfdesktop already knows, and one per connector and workspace.
    std::set<std::string> bases;
    std::string listing;
    if (RunDesktopTool({"xfconf-query", "-c", "xfce4-desktop", "-l"}, &listing) == 0)
        for (const std::string& line : TextLines(listing))
            if (line.starts_with("/backdrop/") && line.ends_with(kImage))
                bases.insert(line.substr(0, line.size() - kImage.size()));
    const int workspaces = X11WorkspaceCount();
    for (const std::string& connector : X11ConnectorNames())
        for (int w = 0; w < workspaces; ++w)
            bases.insert("/backdrop/screen0/monitor" + connector + "/workspace" + std::to_string(w));
    if (bases.empty())
        bases.insert("/backdrop/screen0/monitor0/workspace0");
    bool ok = true;
    for (const std::string& base : bases) {
        // The style first, so the new picture is drawn once, in its style.
        ok = RunDesktopTool({"xfconf-query", "-c", "xfce4-desktop", "-p", base + "/image-style", "--create", "-t",
                             "int", "-s", style}) == 0 &&
             ok;
        ok = RunDesktopTool({"xfconf-query", "-c", "xfce4-desktop", "-p", base + std::string(kImage), "--create", "-t",
                             "string", "-s", copy}) == 0 &&
             ok;
    }
    return ok;
}

bool TXfceBackend::KeepsSetting() const
{
    std::string listing;
    if (RunDesktopTool({"xfconf-query", "-c", "xfce4-desktop", "-lv"}, &listing) != 0)
        return true;
    // Each line: the property, blanks, its value.
    for (const std::string& line : TextLines(listing)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos || !line.starts_with("/backdrop/") ||
            !std::string_view(line).substr(0, blank).ends_with(kImage))
            continue;
        const std::size_t value = line.find_first_not_of(' ', blank);
        if (value != std::string::npos && IsFreshWallpaperPath(line.substr(value)))
            return false;
    }
    return true;
}

}  // namespace minateru
