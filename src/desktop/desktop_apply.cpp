// SPDX-License-Identifier: GPL-2.0-or-later
// Recording an apply in the desktop key and showing its file. The current user's
// desktop settings are those of .Default, so Wallpaper goes into the same key as the
// style, and the open key takes every value before it writes them all at once.
#include "desktop/desktop_apply.h"

#include "backends/reasons.h"
#include "desktop/desktop_key.h"
#include "desktop/desktop_style.h"
#include "platform/core/errors.h"

#include <cstdlib>

namespace minateru {

using namespace win32;

std::string FullWallpaperPath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string absolute = real;
    std::free(real);
    return absolute;
}

namespace {

std::string ValueOrEmpty(const TDesktopKey& key, const char* name)
{
    try {
        return ReadStringValue(key, name);
    } catch (const Exception&) {
        return {};
    }
}

// Styles 0 and 4 record what style 1 records, so the values give three modes.
TWallpaperMode ModeOfStyle(TDisplayStyle style)
{
    return style == dsTile      ? TWallpaperMode::Tile
           : style == dsStretch ? TWallpaperMode::Stretch
                                : TWallpaperMode::Center;
}

}  // namespace

TMonitorPicture PictureOfStyle(const std::string& file, TDisplayStyle style)
{
    return {file, ModeOfStyle(style), style == dsFitCenter || style == dsFitCenterHQ};
}

TDesktopReport ApplyDesktopWallpaper(const TDesktopRequest& request)
{
    TDesktopReport report;
    const std::optional<TDisplayStyle>& style = request.Style;
    const bool record = request.Record;
    const std::string path = FullWallpaperPath(request.Destination);
    TMonitorPicture picture = PictureOfStyle(path, style.value_or(dsCenter));
    {
        TDesktopKey key;
        if (record)
            key = OpenDesktopKey(KEY_ALL_ACCESS, &report.NotRecorded);
        if (key.Opened()) {
            if (style) {
                WriteStringValue(key, "TileWallpaper", *style == dsTile ? "1" : "0");
                WriteStringValue(key, "WallpaperStyle", *style == dsStretch ? "2" : "0");
            }
            try {
                WriteStringValue(key, "Wallpaper", path);
            } catch (const Exception&) {
            }
            if (style)
                CommitValues(key, "TileWallpaper");
            report.Recorded = style || RegFlushKey(key.Handle()) == ERROR_SUCCESS;
        } else if (!style) {
            // A hive that refuses the record still says how to show the file.
            key = OpenDesktopKey(KEY_QUERY_VALUE);
        }
        if (!style && key.Opened())
            picture.Mode = ModeOfStyle(StyleOfValues([&](const char* name) { return ValueOrEmpty(key, name); }));
    }
    if (path.empty()) {
        report.Show.Reason = Reason::NoFile;
        return report;
    }
    TShowRequest show;
    show.Picture = picture;
    show.Layout = request.Layout;
    for (const auto& [name, own] : request.Monitors)
        show.Monitors[name] = PictureOfStyle(FullWallpaperPath(own.File), own.Style);
    report.Show = ShowWallpaper(TDesktopSession::FromEnvironment(), show);
    return report;
}

}  // namespace minateru
