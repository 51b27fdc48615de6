// SPDX-License-Identifier: GPL-2.0-or-later
// Plasma, through its shell's scripting interface.
// Its command-line tool cannot tile, so the script sets the fill mode itself; the
// desktop of an activity made since takes its default until a restore. Each screen's
// desktop shows the picture of the monitor at its place.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/tool.h"
#include "platform/files/user_folders.h"

#include <cstdio>
#include <vector>

namespace minateru {

namespace {

// A JavaScript string literal; control characters and quotes never end it early.
std::string ScriptString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        // Plain char may be signed: without the cast, the bytes of a UTF-8 letter, 0x80 and up,
        // could test as below 0x20 and be escaped one by one.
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

// Runs a script in the shell; its printed output, or false when no tool reached it.
bool EvaluateScript(const std::string& script, std::string* output = nullptr)
{
    if (RunDesktopTool({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell", "--type=method_call",
                        "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", "string:" + script},
                       output) == 0)
        return true;
    for (const char* tool : {"qdbus6", "qdbus"})
        if (RunDesktopTool({tool, "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", script},
                           output) == 0)
            return true;
    return false;
}

// The image wallpaper's settings of desktop d.
constexpr const char* kImageGroup = "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];";

// Plasma's fill modes are Qt Quick's: 0 stretch, 3 tile, 6 pad (centred).
int FillMode(TWallpaperMode mode)
{
    return mode == TWallpaperMode::Tile ? 3 : mode == TWallpaperMode::Stretch ? 0 : 6;
}

}  // namespace

bool TPlasmaBackend::Show(const TShowRequest& request)
{
    TFreshCopies copies(TPathRule::Bytes);
    const std::string copy = copies.Copy(request.Picture.File).Path;
    if (copy.empty())
        return false;
    // The monitors with a picture of their own, found by the place of their screen.
    std::string own = "[";
    for (const TMonitor& monitor : request.Layout) {
        const auto shown = request.Monitors.find(monitor.Name);
        if (shown == request.Monitors.end())
            continue;
        const std::string path = copies.Copy(shown->second.File).Path;
        if (path.empty())
            return false;
        own += "{x: " + std::to_string(monitor.Area.X) + ", y: " + std::to_string(monitor.Area.Y) +
               ", image: " + ScriptString(FileUri(path)) + ", fill: " + std::to_string(FillMode(shown->second.Mode)) +
               "},";
    }
    own += "]";
    // An activity that has not run yet has no desktops until they are asked for.
    const std::string script = "var own = " + own +
                               ";"
                               "function ownOf(d) {"
                               "  if (d.screen < 0) return null;"
                               "  var g = screenGeometry(d.screen);"
                               "  for (var i = 0; i < own.length; i++)"
                               "    if (own[i].x == g.x && own[i].y == g.y) return own[i];"
                               "  return null;"
                               "}"
                               "function set(d) {"
                               "  var o = ownOf(d);"
                               "  d.wallpaperPlugin = \"org.kde.image\";  " +
                               std::string(kImageGroup) + "  d.writeConfig(\"FillMode\", o ? o.fill : " +
                               std::to_string(FillMode(request.Picture.Mode)) +
                               ");"
                               "  d.writeConfig(\"Image\", o ? o.image : " +
                               ScriptString(FileUri(copy)) +
                               ");"
                               "}"
                               "var ids = activities();"
                               "for (var a = 0; a < ids.length; a++) {"
                               "  var those = desktopsForActivity(ids[a]);"
                               "  for (var i = 0; i < those.length; i++) set(those[i]);"
                               "}"
                               "var all = desktops();"
                               "for (var i = 0; i < all.length; i++) set(all[i]);";
    return EvaluateScript(script);
}

bool TPlasmaBackend::KeepsSetting() const
{
    // Any desktop that names a copy handed to it, in the form written there.
    const std::string prefix = FileUri(ProgramDataFolder() + "/desktop/minateru-fresh-");
    const std::string script = std::string("var ours = false;"
                                           "var all = desktops();"
                                           "for (var i = 0; i < all.length; i++) {"
                                           "  var d = all[i];  ") +
                               kImageGroup +
                               "  if (String(d.readConfig(\"Image\")).indexOf(" + ScriptString(prefix) +
                               ") == 0) ours = true;"
                               "}"
                               "print(ours ? \"minateru:shown\" : \"minateru:other\");";
    std::string output;
    return !EvaluateScript(script, &output) || output.find("minateru:shown") == std::string::npos;
}

}  // namespace minateru
