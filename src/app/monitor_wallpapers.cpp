// SPDX-License-Identifier: GPL-2.0-or-later
// Monitors of their own sizes. The compositions run one after another, each from
// the picture (a JPEG's rows decoded afresh for each), so two monitors cost the time
// of two compositions and the memory of one.
#include "app/monitor_wallpapers.h"

#include "backends/fresh_copy.h"
#include "backends/log.h"
#include "backends/monitors.h"
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>

namespace minateru {

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The composition a monitor shows, when its file is still there.
const TComposedPicture* Shown(const TRecordedPicture& record, const TMonitor& monitor)
{
    const TComposedPicture* c = record.For(monitor.Area.Width, monitor.Area.Height);
    return c && Exists(c->File) ? c : nullptr;
}

// Composes into a new monitor picture; false, and nothing kept, when it cannot be.
bool ComposeInto(const TGraphic* picture, TRecordedPicture& record, int width, int height,
                 const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor)
{
    const std::string file = NewMonitorPicturePath();
    if (file.empty())
        return false;
    try {
        ComposeWallpaper(picture, record.Style, width, height, file, onProgress, cursor);
    } catch (const Exception& error) {
        qCInfo(lcBackends).noquote() << "no picture composed at" << width << "x" << height << ":"
                                     << LogText(error.what());
        return false;
    }
    const bool fits = FitsEachMonitor(record.Style);
    std::erase_if(record.Composed, [&](const TComposedPicture& c) {
        return fits ? c.Width == width && c.Height == height : c.Width == 0 && c.Height == 0;
    });
    record.Composed.push_back({fits ? width : 0, fits ? height : 0, file});
    return true;
}

// What composes a recorded picture from its file, once per picture file.
class TSourceLoader {
public:
    explicit TSourceLoader(const TBeforeLoadHook& beforeLoad) : beforeLoad_(beforeLoad) {}

    // Composes what the monitors need of record and have not; nothing when the
    // picture file cannot be read (they show what they can).
    void Compose(TRecordedPicture& record, const std::vector<TMonitor>& monitors)
    {
        std::vector<const TMonitor*> missing;
        for (const TMonitor& m : monitors)
            if (!Shown(record, m))
                missing.push_back(&m);
        if (missing.empty() || record.Source.empty())
            return;
        TPicture picture;
        try {
            if (beforeLoad_ && !loaded_) {
                beforeLoad_();
                loaded_ = true;
            }
            picture.LoadFromFile(record.Source);
        } catch (const Exception& error) {
            qCInfo(lcBackends).noquote() << "the picture" << LogText(record.Source)
                                         << "cannot be composed again:" << LogText(error.what());
            return;
        }
        std::set<std::pair<int, int>> sizes;
        for (const TMonitor* m : missing)
            if (!Shown(record, *m) && sizes.insert({m->Area.Width, m->Area.Height}).second)
                ComposeInto(picture.Graphic(), record, m->Area.Width, m->Area.Height, {}, {});
    }

private:
    const TBeforeLoadHook& beforeLoad_;
    bool loaded_ = false;
};

}  // namespace

std::vector<TMonitor> CurrentLayout()
{
    return SessionMonitors(TDesktopSession::FromEnvironment());
}

std::pair<int, int> PrimaryScreenSize(const std::vector<TMonitor>& layout)
{
    if (TDesktopSession::FromEnvironment().Wayland())
        for (const TMonitor& m : layout)
            if (m.Primary)
                return {m.Area.Width, m.Area.Height};
    return {ScreenWidth(), ScreenHeight()};
}

void ComposeForLayout(const TGraphic* picture, TRecordedPicture& record, const std::vector<TMonitor>& layout,
                      const TProgressTextEvent& onProgress, const TBusyCursorHook& cursor)
{
    if (!FitsEachMonitor(record.Style))
        return;
    for (const TMonitor& monitor : layout)
        if (!record.For(monitor.Area.Width, monitor.Area.Height))
            ComposeInto(picture, record, monitor.Area.Width, monitor.Area.Height, onProgress, cursor);
}

TDesktopReport ShowRecordedWallpapers(const std::string& path, TMonitorValues& values,
                                      const std::vector<TMonitor>& layout, const TBeforeLoadHook& beforeLoad)
{
    const bool ours = !values.Destination.empty() && values.Destination == FullWallpaperPath(path);
    TSourceLoader loader(beforeLoad);
    TDesktopRequest request;
    request.Destination = path;
    request.Layout = layout;
    if (ours) {
        // The desktop key's values were written with these; only shown again.
        request.Style = values.Wallpaper.Style;
        request.Record = false;
    }
    // Monitors set alone first: the others are those the wallpaper is composed for.
    std::vector<TMonitor> others;
    for (const TMonitor& monitor : layout) {
        if (const auto own = values.Monitors.find(monitor.Name); own != values.Monitors.end()) {
            loader.Compose(own->second, {monitor});
            if (const TComposedPicture* c = Shown(own->second, monitor)) {
                const std::string file = c->File;
                request.Monitors[monitor.Name] = {file, own->second.Style};
                // What it showed at a size it no longer has goes.
                std::erase_if(own->second.Composed, [&](const TComposedPicture& k) { return k.File != file; });
                continue;
            }
        }
        others.push_back(monitor);
    }
    if (ours) {
        loader.Compose(values.Wallpaper, others);
        for (const TMonitor& monitor : others) {
            const TComposedPicture* c = Shown(values.Wallpaper, monitor);
            if (c && c->File != values.Destination)
                request.Monitors[monitor.Name] = {c->File, values.Wallpaper.Style};
        }
    }
    // Compositions for sizes no monitor shows any more go; the destination stays.
    if (!layout.empty()) {
        std::set<std::string> shown = {values.Destination};
        for (const TMonitor& m : others)
            if (const TComposedPicture* c = Shown(values.Wallpaper, m))
                shown.insert(c->File);
        std::erase_if(values.Wallpaper.Composed, [&](const TComposedPicture& c) { return !shown.count(c.File); });
    }
    if (!values.Destination.empty() || !values.Monitors.empty())
        WriteMonitorValues(values);
    TDesktopReport report = ApplyDesktopWallpaper(request);
    KeepMonitorPictures(values.Files());
    return report;
}

}  // namespace minateru
