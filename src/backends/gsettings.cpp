// SPDX-License-Identifier: GPL-2.0-or-later
// The GNOME family's background settings, through the gsettings tool.
// The dark-style picture is set too, or a dark desktop keeps showing the old one.
// These desktops take one picture for all monitors. Where the monitors do not all
// show one file in one way the desktop can draw exactly (monitors of other sizes,
// a picture set for one monitor, a scale other than 1, at which GNOME draws a
// centred picture at another size), they are handed one picture over the whole
// layout in their spanning mode, each monitor's part already placed at its device
// pixels; spanned, such a picture is drawn one to one.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/gvariant_text.h"
#include "backends/log.h"
#include "backends/monitors.h"
#include "backends/reasons.h"
#include "backends/screen_bmp.h"
#include "backends/tool.h"
#include "platform/core/errors.h"
#include "platform/files/safe_save.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace minateru {

namespace {

const char* PictureOptions(TWallpaperMode mode)
{
    switch (mode) {
    case TWallpaperMode::Tile: return "wallpaper";
    case TWallpaperMode::Stretch: return "stretched";
    default: return "centered";
    }
}

bool SchemaHasKey(const char* schema, const char* key)
{
    std::string keys;
    if (RunDesktopTool({"gsettings", "list-keys", schema}, &keys) != 0)
        return false;
    const std::string line = std::string(key) + "\n";
    return keys.starts_with(line) || keys.find("\n" + line) != std::string::npos;
}

std::string Get(const char* schema, const char* key)
{
    std::string value;
    if (RunDesktopTool({"gsettings", "get", schema, key}, &value) != 0)
        return {};
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

// The colour the desktop draws where no picture is: its primary colour, "'#rrggbb'"
// or, as some versions write it, "'#rrrrggggbbbb'".
uint32_t Background(const char* schema)
{
    const std::optional<TGVariant> value = ParseGVariantText(Get(schema, "primary-color"));
    if (!value || value->Kind != TGVariant::TKind::String)
        return 0;
    const std::string& text = value->Text;
    const std::size_t digits = text.size() == 7 ? 2 : text.size() == 13 ? 4 : 0;
    if (digits == 0 || text[0] != '#')
        return 0;
    uint32_t colour = 0;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // The high byte of each channel.
        int byte = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const char c = text[1 + channel * digits + i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return 0;
            byte = byte * 16 + digit;
        }
        colour = colour << 8 | static_cast<uint32_t>(byte);
    }
    return colour;
}

// The monitors differ in what they show, or the desktop would not draw the one
// picture one to one.
bool NeedsOnePictureOverAll(const TShowRequest& request)
{
    if (request.Layout.empty())
        return false;
    if (!request.Uniform())
        return true;
    for (const TMonitor& m : request.Layout)
        if (m.Scale != 1)
            return true;
    return false;
}

}  // namespace

bool TGSettingsBackend::Show(const TShowRequest& request)
{
    // A path (not a URI) goes into a text setting, which takes UTF-8 only.
    const TPathRule rule = uri_ ? TPathRule::Bytes : TPathRule::Utf8;
    // The copies before go only once the desktop is handed the new one: until then it
    // may still read the old.
    TFreshCopies copies(rule);
    TFreshCopy copy;
    std::string options = PictureOptions(request.Picture.Mode);
    if (NeedsOnePictureOverAll(request) && OneScale(request.Layout)) {
        copy = SpanningPicture(request, copies);
        options = "spanned";
    } else if (NeedsOnePictureOverAll(request)) {
        // Monitors at several scales: no one picture is drawn one to one on each, so
        // each monitor shows the file fitted to it, a composition at the primary's size.
        qCInfo(lcBackends) << "monitors of several scales: each shows the picture fitted to it";
        copy = copies.Copy(request.Picture.File);
        if (request.Picture.Fitted)
            options = "scaled";
    } else {
        copy = copies.Copy(request.Picture.File);
    }
    if (copy.Path.empty())
        return Refuse(copy.Reason);
    const std::string value = VariantString(uri_ ? FileUri(copy.Path) : copy.Path);
    // The options first, so the new picture is drawn once, in its mode.
    bool ok = RunDesktopTool({"gsettings", "set", schema_, "picture-options", options}) == 0;
    ok = RunDesktopTool({"gsettings", "set", schema_, pictureKey_, value}) == 0 && ok;
    if (darkKey_ && SchemaHasKey(schema_, darkKey_))
        ok = RunDesktopTool({"gsettings", "set", schema_, darkKey_, value}) == 0 && ok;
    return ok;
}

TFreshCopy TGSettingsBackend::SpanningPicture(const TShowRequest& request, TFreshCopies& copies) const
{
    const TScreenArea bounds = LayoutBounds(request.Layout);
    const std::vector<std::string> files = request.Files();
    std::vector<std::unique_ptr<TWallpaperFile>> pictures;
    for (const std::string& file : files) {
        pictures.push_back(std::make_unique<TWallpaperFile>());
        if (!pictures.back()->Open(file))
            return {"", FormatText(Reason::PathUnreadable, {file})};
    }
    std::vector<TAreaPicture> areas;
    for (const TMonitor& monitor : request.Layout) {
        const TMonitorPicture& shown = request.For(monitor.Name);
        const auto file = std::find(files.begin(), files.end(), shown.File);
        const TScreenArea& a = monitor.Area;
        areas.push_back({{a.X - bounds.X, a.Y - bounds.Y, a.Width, a.Height},
                         &pictures[static_cast<std::size_t>(file - files.begin())]->Rows(), shown.Mode});
    }
    const uint32_t background = Background(schema_);
    const TFreshCopy spanning = copies.Write(
        [&](TSafeFile& out) {
            return WriteScreenBmp(areas, bounds.Width, bounds.Height, OpaquePixel(background),
                                  [&](const char* data, std::size_t size) { return out.Write(data, size); }) &&
                   std::all_of(pictures.begin(), pictures.end(), [](const auto& p) { return p->RowsRead(); });
        },
        request.Picture.File);
    if (spanning.Path.empty())
        return {"", FormatText(Reason::NoSpanningPicture, {spanning.Reason})};
    return spanning;
}

bool TGSettingsBackend::KeepsSetting() const
{
    // The program's picture is made again for the layout of now, which may have
    // changed since (a monitor that came shows it composed for its size); one the
    // user chose there is theirs.
    const std::optional<TGVariant> value = ParseGVariantText(Get(schema_, pictureKey_));
    if (!value || value->Kind != TGVariant::TKind::String)
        return true;
    std::string path = value->Text;
    if (uri_) {
        if (!path.starts_with("file://"))
            return true;
        path = PercentDecoded(path.substr(7));
    }
    return !IsFreshWallpaperPath(path);
}

}  // namespace minateru
