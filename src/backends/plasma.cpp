// SPDX-License-Identifier: GPL-2.0-or-later
// Plasma, through its shell's scripting interface.
// Its command-line tool cannot tile, so the script sets the fill mode itself.
#include "backends/backends.h"

#include "backends/tool.h"
#include "backends/fresh_copy.h"

#include <cstdio>
#include <vector>

namespace minateru {

namespace {

// A JavaScript string literal; control characters and quotes never end it early.
std::string ScriptString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

bool TPlasmaBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    // Plasma's fill modes are Qt Quick's: 0 stretch, 3 tile, 6 pad (centred).
    const int fill = mode == TWallpaperMode::Tile ? 3 : mode == TWallpaperMode::Stretch ? 0 : 6;
    const std::string script = "var all = desktops();"
                               "for (var i = 0; i < all.length; i++) {"
                               "  var d = all[i];"
                               "  d.wallpaperPlugin = \"org.kde.image\";"
                               "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                               "  d.writeConfig(\"FillMode\", " +
                               std::to_string(fill) +
                               ");"
                               "  d.writeConfig(\"Image\", " +
                               ScriptString(FileUri(copy)) +
                               ");"
                               "}";
    const int sent = RunDesktopTool({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell",
                                 "--type=method_call", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
                                 "string:" + script});
    if (sent == 0)
        return true;
    for (const char* tool : {"qdbus6", "qdbus"})
        if (RunDesktopTool({tool, "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", script}) == 0)
            return true;
    return false;
}

}  // namespace minateru
