// SPDX-License-Identifier: GPL-2.0-or-later
// XFCE, through its settings daemon's command-line tool. xfdesktop 4.18 reads one
// backdrop per monitor connector and workspace, so every connector the X server
// reports is set, also in a profile where xfdesktop never wrote its properties, and
// a restore sets the monitors and workspaces that came since; each connector gets
// the picture of its own monitor.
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
constexpr std::string_view kScreen = "/backdrop/screen0/monitor";

// The connector of /backdrop/screen0/monitor<connector>/workspace<n>; "" for a
// backdrop of another form (monitor0 of older versions, say).
std::string_view ConnectorOf(std::string_view base)
{
    if (!base.starts_with(kScreen))
        return {};
    base.remove_prefix(kScreen.size());
    const std::size_t workspace = base.rfind("/workspace");
    return workspace == std::string_view::npos ? std::string_view() : base.substr(0, workspace);
}

}  // namespace

bool TXfceBackend::Show(const TShowRequest& request)
{
    // xfconf keeps text, which takes UTF-8 only.
    TFreshCopies copies(TPathRule::Utf8);
    const TFreshCopy fresh = copies.Copy(request.Picture.File);
    if (fresh.Path.empty())
        return Refuse(fresh.Reason);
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
        // A connector's own backdrops show the monitor's own picture.
        const std::string_view connector = ConnectorOf(base);
        const TMonitorPicture& shown = connector.empty() ? request.Picture : request.For(std::string(connector));
        const TFreshCopy own = copies.Copy(shown.File);
        if (own.Path.empty()) {
            ok = Refuse(own.Reason);
            continue;
        }
        const std::string& copy = own.Path;
        // XFCE's image styles: 1 centred, 2 tiled, 3 stretched.
        const std::string style = shown.Mode == TWallpaperMode::Tile      ? "2"
                                  : shown.Mode == TWallpaperMode::Stretch ? "3"
                                                                          : "1";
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
