// SPDX-License-Identifier: GPL-2.0-or-later
// --list-monitors and --watch. The watch compares the layout before and after each
// change it is told of, so a notice that changed nothing costs no restore.
#include "app/command_line_monitors.h"

#include "app/command_line_texts.h"

#include "backends/layout_watch.h"
#include "backends/monitors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace minateru {

namespace {

// The result of fwrite is dropped; a caller that must know whether the text got out asks fflush
// and ferror afterwards, as ListMonitors does.
void Write(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Serves both as the printed form and as what SameLayout compares, so a field added here also
// makes the watch restore when it changes. A primary monitor at scale 1.5 gives "DP-1
// 2880x1800+0+0 primary scale 1.5".
std::string Line(const TMonitor& m)
{
    std::string line = m.Name + " " + std::to_string(m.Area.Width) + "x" + std::to_string(m.Area.Height) + "+" +
                       std::to_string(m.Area.X) + "+" + std::to_string(m.Area.Y);
    if (m.Primary)
        line += " primary";
    if (m.Scale != 1) {
        char scale[32];
        std::snprintf(scale, sizeof scale, " scale %g", m.Scale);
        line += scale;
    }
    return line + "\n";
}

// Monitors are compared place by place, so the same ones in another order count as a change. The
// size test comes first because the loop indexes b by a's count.
bool SameLayout(const std::vector<TMonitor>& a, const std::vector<TMonitor>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Line(a[i]) != Line(b[i]))
            return false;
    return true;
}

}  // namespace

int ListMonitors()
{
    const std::vector<TMonitor> layout = SessionMonitors(TDesktopSession::FromEnvironment());
    if (layout.empty()) {
        Write(stderr, "minateru: " + CommandLineText::Said(CommandLineText::NoMonitors) + "\n");
        return 1;
    }
    std::string text;
    for (const TMonitor& m : layout)
        text += Line(m);
    Write(stdout, text);
    // fwrite may only have filled the buffer, so a full disk can show first at the flush; ferror
    // catches a write that failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    Write(stderr, "minateru: " + CommandLineText::Said(CommandLineText::StandardOutput, {std::strerror(errno)}) + "\n");
    return 1;
}

int RestoreWhenMonitorsChange(const std::function<int()>& restore)
{
    const TDesktopSession session = TDesktopSession::FromEnvironment();
    TLayoutWatch watch(session);
    if (!watch.Watching()) {
        Write(stderr, "minateru: " + CommandLineText::Said(CommandLineText::WatchNotFollowed) + "\n");
        return 1;
    }
    // Read before restore runs: a change that comes during it still differs from this layout at
    // the next notice.
    std::vector<TMonitor> layout = SessionMonitors(session);
    // The status is dropped, here and in the loop, so a failed restore does not end the watch.
    restore();
    std::fflush(stderr);
    while (watch.Wait()) {
        std::vector<TMonitor> now = SessionMonitors(session);
        if (SameLayout(now, layout))
            continue;
        layout = std::move(now);
        restore();
        std::fflush(stderr);
    }
    return 0;
}

}  // namespace minateru
