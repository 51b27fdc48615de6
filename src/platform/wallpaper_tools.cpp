// Plasma, XFCE and LXQt, each through its own tool.
// Plasma's command-line tool cannot tile, so its scripting interface is used instead.
#include "platform/wallpaper_backends.h"

#include "platform/process.h"
#include "platform/wallpaper_copy.h"

#include <cstdio>
#include <vector>

namespace {

// Sets the wallpaper of Plasma, XFCE or LXQt by running that desktop's command-line tools. Each
// Apply takes a fresh copy of the picture, gives up when there is none, turns the mode into the
// desktop's own value and passes both on through RunProcess. A result of 0 counts as success, and
// this time limit holds for each single run, so an Apply that starts several tools can take a
// multiple of it.
constexpr int kToolTimeoutMs = 5000;

// A JavaScript string literal; control characters and quotes never end it early.
std::string ScriptString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character below; unsigned, it is copied unchanged.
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
    // The config group has to be selected before writeConfig, which writes into the current group.
    // The path goes in as an escaped literal, so a quote in a file name stays part of the string.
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
    // With --print-reply dbus-send waits for the answer, so a call that Plasma rejects gives a
    // nonzero result and the qdbus tools get their turn.
    const int sent = RunProcess({"dbus-send", "--session", "--print-reply", "--dest=org.kde.plasmashell",
                                 "--type=method_call", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
                                 "string:" + script},
                                kToolTimeoutMs);
    if (sent == 0)
        return true;
    for (const char* tool : {"qdbus6", "qdbus"})
        if (RunProcess({tool, "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", script},
                       kToolTimeoutMs) == 0)
            return true;
    return false;
}

bool TXfceBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    // XFCE's image styles: 1 centred, 2 tiled, 3 stretched.
    const std::string style = mode == TWallpaperMode::Tile ? "2" : mode == TWallpaperMode::Stretch ? "3" : "1";
    // Monitors are named by their connector, so only the existing properties say which.
    std::string listing;
    std::vector<std::string> images;
    // A failed listing leaves images empty and ends in the same fallback as a listing without a
    // match.
    if (RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-l"}, kToolTimeoutMs, &listing) == 0) {
        std::size_t start = 0;
        while (start < listing.size()) {
            std::size_t end = listing.find('\n', start);
            // The last line may lack its newline; it then runs to the end of the listing.
            if (end == std::string::npos)
                end = listing.size();
            const std::string line = listing.substr(start, end - start);
            if (line.starts_with("/backdrop/") && line.ends_with("/last-image"))
                images.push_back(line);
            start = end + 1;
        }
    }
    // Before any backdrop property exists there is nothing to copy the names from, so one default
    // path is used, and --create makes it.
    if (images.empty())
        images.push_back("/backdrop/screen0/monitor0/workspace0/last-image");
    bool ok = true;
    for (const std::string& image : images) {
        // Style and image are sibling properties: cutting the 11 characters of "/last-image"
        // leaves the workspace path that "/image-style" is added to.
        const std::string base = image.substr(0, image.size() - std::string_view("/last-image").size());
        // RunProcess stands left of && so that it runs even when ok is already false: one failing
        // monitor does not keep the others from being set.
        ok = RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", base + "/image-style", "--create", "-t", "int",
                         "-s", style},
                        kToolTimeoutMs) == 0 &&
             ok;
        ok = RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", image, "--create", "-t", "string", "-s", copy},
                        kToolTimeoutMs) == 0 &&
             ok;
    }
    return ok;
}

bool TLxqtBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    const char* wallpaperMode = mode == TWallpaperMode::Tile ? "tile" : mode == TWallpaperMode::Stretch ? "stretch" : "center";
    return RunProcess({"pcmanfm-qt", "--set-wallpaper=" + copy, std::string("--wallpaper-mode=") + wallpaperMode},
                      kToolTimeoutMs) == 0;
}
