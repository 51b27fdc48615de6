// SPDX-License-Identifier: GPL-2.0-or-later
// Each session's own account of its monitors. Wayland compositors place monitors in
// logical pixels; a monitor's place in device pixels is its logical place times its
// scale, which is where a desktop's one picture over all monitors puts its part.
#include "backends/monitors.h"

#include "backends/gvariant_text.h"
#include "backends/tool.h"
#include "backends/x11_monitors.h"
#include "platform/text/mbstring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace minateru {

namespace {

// Builds the list of monitors from what the session's own tools report, with places and sizes in
// device pixels. SessionMonitors chooses the source: sway's JSON, Mutter's reply in GVariant text,
// or the X server, whose list may then take its scales from Mutter. The two parsers work on text
// alone and run no tool, and both leave out a monitor without a name or a positive size. A tool
// that fails gives an empty list, not an error. OneScale and LayoutBounds then answer questions
// about a finished list.
int Rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// GNOME's transforms 1, 3, 5 and 7 turn the monitor a quarter.
bool QuarterTurn(int transform)
{
    // Holds for the numbers 0 to 7: the odd ones are the quarter turns, plain or flipped.
    return transform % 2 == 1;
}

std::vector<TMonitor> MutterMonitors()
{
    std::string reply;
    if (RunDesktopTool({"gdbus", "call", "--session", "--timeout", "5", "--dest", "org.gnome.Mutter.DisplayConfig",
                        "--object-path", "/org/gnome/Mutter/DisplayConfig", "--method",
                        "org.gnome.Mutter.DisplayConfig.GetCurrentState"},
                       &reply) != 0)
        return {};
    return MonitorsOfMutterState(reply);
}

// Desktops whose window manager is GNOME's and answers for its monitors.
bool MutterSession(const TDesktopSession& session)
{
    // The two names are joined and lowered so that one search covers both; a desktop called
    // "ubuntu:GNOME" matches by either part.
    const std::string names = LowerCaseAscii(session.CurrentDesktop + ":" + session.DesktopSession);
    for (const char* name : {"gnome", "budgie", "pantheon", "unity", "ubuntu", "pop"})
        if (names.find(name) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Reads the reply by position: item 1 lists the known monitors with their modes, item 2 the placed
// logical monitors, item 3 the properties. Place, scale and turn come from item 2, the size in
// pixels from item 1, and the two are joined by the connector's name.
std::vector<TMonitor> MonitorsOfMutterState(std::string_view reply)
{
    std::vector<TMonitor> layout;
    const std::optional<TGVariant> state = ParseGVariantText(reply);
    if (!state || state->Size() < 4)
        return layout;
    const TGVariant* mode = (*state)[3].Find("layout-mode");
    // 1: monitors placed in logical pixels (Wayland); 2: in device pixels (X11).
    const bool logical = mode && mode->Number == 1;
    for (const TGVariant& logicalMonitor : (*state)[2].Items) {
        // A missing or zero scale would put the monitor at 0 and pass on a useless factor, so 1
        // stands in.
        const double scale = logicalMonitor[2].Number > 0 ? logicalMonitor[2].Number : 1;
        const bool quarter = QuarterTurn(static_cast<int>(logicalMonitor[3].Number));
        // Mirrored monitors share one logical monitor; each gets its own item here, with the same
        // place and scale.
        for (const TGVariant& spec : logicalMonitor[5].Items) {
            TMonitor monitor;
            monitor.Name = spec[0].Text;
            monitor.Scale = scale;
            monitor.Primary = logicalMonitor[4].Number != 0;
            // With logical places, x 1920 at scale 2 becomes 3840.
            monitor.Area.X = Rounded(logicalMonitor[0].Number * (logical ? scale : 1));
            monitor.Area.Y = Rounded(logicalMonitor[1].Number * (logical ? scale : 1));
            for (const TGVariant& known : (*state)[1].Items) {
                if (known[0][0].Text != monitor.Name)
                    continue;
                for (const TGVariant& m : known[1].Items) {
                    const TGVariant* current = m[6].Find("is-current");
                    if (current && current->Number != 0) {
                        // A mode gives its size unturned, so a quarter turn swaps the sides: 2560
                        // by 1440 is stored as 1440 by 2560.
                        monitor.Area.Width = static_cast<int>(m[quarter ? 2 : 1].Number);
                        monitor.Area.Height = static_cast<int>(m[quarter ? 1 : 2].Number);
                    }
                }
            }
            if (!monitor.Name.empty() && monitor.Area.Width > 0 && monitor.Area.Height > 0)
                layout.push_back(monitor);
        }
    }
    return layout;
}

// Text that is not a JSON array yields no items to walk, and so an empty list.
std::vector<TMonitor> MonitorsOfSwayOutputs(std::string_view json)
{
    std::vector<TMonitor> layout;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
    for (const QJsonValue& value : document.array()) {
        const QJsonObject output = value.toObject();
        if (!output.value(QStringLiteral("active")).toBool())
            continue;
        TMonitor monitor;
        monitor.Name = output.value(QStringLiteral("name")).toString().toStdString();
        monitor.Scale = output.value(QStringLiteral("scale")).toDouble(1);
        if (monitor.Scale <= 0)
            monitor.Scale = 1;
        const QJsonObject rect = output.value(QStringLiteral("rect")).toObject();
        const QJsonObject mode = output.value(QStringLiteral("current_mode")).toObject();
        const QString transform = output.value(QStringLiteral("transform")).toString();
        // The names may carry a prefix, as in "flipped-90", hence the search inside the text.
        const bool quarter = transform.contains(QStringLiteral("90")) || transform.contains(QStringLiteral("270"));
        monitor.Area.X = Rounded(rect.value(QStringLiteral("x")).toDouble() * monitor.Scale);
        monitor.Area.Y = Rounded(rect.value(QStringLiteral("y")).toDouble() * monitor.Scale);
        monitor.Area.Width = mode.value(quarter ? QStringLiteral("height") : QStringLiteral("width")).toInt();
        monitor.Area.Height = mode.value(quarter ? QStringLiteral("width") : QStringLiteral("height")).toInt();
        // An output without a mode (a headless one) is as large as its place.
        if (monitor.Area.Width <= 0 || monitor.Area.Height <= 0) {
            // The place is logical and already turned, so it is scaled but its sides are not
            // swapped: 1280 wide at scale 1.5 gives 1920.
            monitor.Area.Width = Rounded(rect.value(QStringLiteral("width")).toDouble() * monitor.Scale);
            monitor.Area.Height = Rounded(rect.value(QStringLiteral("height")).toDouble() * monitor.Scale);
        }
        monitor.Primary = output.value(QStringLiteral("primary")).toBool();
        if (!monitor.Name.empty() && monitor.Area.Width > 0 && monitor.Area.Height > 0)
            layout.push_back(monitor);
    }
    return layout;
}

std::vector<TMonitor> SessionMonitors(const TDesktopSession& session)
{
    if (session.Wayland()) {
        if (std::getenv("SWAYSOCK")) {
            std::string json;
            if (RunDesktopTool({"swaymsg", "-r", "-t", "get_outputs"}, &json) == 0)
                return MonitorsOfSwayOutputs(json);
            // Under sway there is no falling back to Mutter, which does not run there.
            return {};
        }
        return MutterMonitors();
    }
    if (session.Display.empty())
        return {};
    std::vector<TMonitor> layout = X11Monitors();
    if (MutterSession(session)) {
        // GNOME draws at its own scale over the X server's pixels.
        for (const TMonitor& gnome : MutterMonitors())
            for (TMonitor& monitor : layout)
                if (monitor.Name == gnome.Name)
                    monitor.Scale = gnome.Scale;
    }
    return layout;
}

// True for an empty list too: all_of then makes no comparison, so front() is not reached.
bool OneScale(const std::vector<TMonitor>& layout)
{
    return std::all_of(layout.begin(), layout.end(),
                       [&](const TMonitor& m) { return m.Scale == layout.front().Scale; });
}

// Edges may be negative when a monitor lies left of or above the origin. With 1920 by 1080 at 0,0
// and 1280 by 1024 at -1280,0 the result starts at -1280,0 and measures 3200 by 1080. Callers
// subtract its corner to place monitors inside one picture.
TScreenArea LayoutBounds(const std::vector<TMonitor>& layout)
{
    if (layout.empty())
        return {};
    int left = layout.front().Area.X, top = layout.front().Area.Y, right = left, bottom = top;
    for (const TMonitor& m : layout) {
        left = std::min(left, m.Area.X);
        top = std::min(top, m.Area.Y);
        right = std::max(right, m.Area.X + m.Area.Width);
        bottom = std::max(bottom, m.Area.Y + m.Area.Height);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace minateru
