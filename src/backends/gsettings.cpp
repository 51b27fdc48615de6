// SPDX-License-Identifier: GPL-2.0-or-later
// The GNOME family's background settings, through the gsettings tool.
// The dark-style picture is set too, or a dark desktop keeps showing the old one.
#include "backends/backends.h"

#include "backends/tool.h"
#include "backends/fresh_copy.h"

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

}  // namespace

bool TGSettingsBackend::Show(const TShowRequest& request)
{
    const std::string& file = request.Picture.File;
    const TWallpaperMode mode = request.Picture.Mode;
    // A path (not a URI) goes into a text setting, which takes UTF-8 only.
    const TFreshCopy copy = FreshWallpaperCopy(file, uri_ ? TPathRule::Bytes : TPathRule::Utf8);
    if (copy.Path.empty())
        return Refuse(copy.Reason);
    const std::string value = VariantString(uri_ ? FileUri(copy.Path) : copy.Path);
    // The options first, so the new picture is drawn once, in its mode.
    bool ok = RunDesktopTool({"gsettings", "set", schema_, "picture-options", PictureOptions(mode)}) == 0;
    ok = RunDesktopTool({"gsettings", "set", schema_, pictureKey_, value}) == 0 && ok;
    if (darkKey_ && SchemaHasKey(schema_, darkKey_))
        ok = RunDesktopTool({"gsettings", "set", schema_, darkKey_, value}) == 0 && ok;
    return ok;
}

}  // namespace minateru
