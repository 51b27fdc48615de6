// LXQt, through its desktop program's command line. pcmanfm-qt 1.2.1 shows the mode
// given on its command line but saves WallpaperMode=none for it, so a restarted
// desktop is black; the mode is written into its settings.conf as well.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/log.h"
#include "backends/tool.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"
#include "platform/text/hex_digit.h"
#include "platform/text/utf8.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace minateru {

namespace {

// A value as Qt's settings files read it back: quoted, with its escapes, when it holds
// anything that would end it, split it into a list, drop its edges or not decode.
// Qt's reader takes every hex digit after "\x", so a hex digit that follows such an
// escape is escaped too; a byte that is not UTF-8 reads back as the character of its
// own value; a leading "@" would name a type, so it is doubled.
std::string IniValue(const std::string& value)
{
    const std::string text = value.starts_with('@') ? "@" + value : value;
    bool plain = !text.empty() && text.front() != ' ' && text.back() != ' ';
    for (std::size_t pos = 0; pos < text.size() && plain;) {
        const char c = text[pos];
        char32_t cp = 0;
        if (static_cast<unsigned char>(c) >= 0x80)
            plain = NextUtf8(text, pos, cp);
        else if (c == ',' || c == ';' || c == '"' || c == '\\' || c == '=' || c == '#' ||
                 static_cast<unsigned char>(c) < 0x20)
            plain = false;
        else
            ++pos;
    }
    if (plain)
        return text;
    std::string out = "\"";
    bool afterHex = false;
    auto hex = [&](unsigned char c) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%x", c);
        out += escape;
        afterHex = true;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t start = pos;
            char32_t cp = 0;
            if (NextUtf8(text, pos, cp)) {
                out.append(text, start, pos - start);
                afterHex = false;
            } else {
                hex(byte);
                ++pos;
            }
            continue;
        }
        ++pos;
        if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            hex(byte);
            continue;
        }
        if (afterHex && HexDigit(c) >= 0) {
            hex(byte);
            continue;
        }
        afterHex = false;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// The [Desktop] keys set to their values; every other line stays as it was.
std::string WithDesktopKeys(const std::string& text, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::vector<std::string> lines = TextLines(text);
    std::vector<bool> done(keys.size(), false);
    bool inDesktop = false;
    std::size_t sectionEnd = lines.size();
    bool haveSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("[")) {
            if (inDesktop)
                sectionEnd = i;
            inDesktop = line.starts_with("[Desktop]");
            if (inDesktop) {
                haveSection = true;
                sectionEnd = lines.size();
            }
            continue;
        }
        if (!inDesktop)
            continue;
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (line.starts_with(keys[k].first + "=")) {
                lines[i] = keys[k].first + "=" + keys[k].second;
                done[k] = true;
            }
    }
    std::vector<std::string> added;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (!done[k])
            added.push_back(keys[k].first + "=" + keys[k].second);
    if (!haveSection) {
        if (!lines.empty() && !lines.back().empty())
            lines.push_back("");
        lines.push_back("[Desktop]");
        sectionEnd = lines.size();
    }
    // Before the blank lines that end the section.
    while (sectionEnd > 0 && haveSection && lines[sectionEnd - 1].empty())
        --sectionEnd;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), added.begin(), added.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Every profile that has its settings; LXQt's own profile when none has yet.
std::vector<std::string> SettingsFiles()
{
    const std::string folder = ConfigHome() + "/pcmanfm-qt";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_directory(ec) && std::filesystem::exists(entry.path() / "settings.conf", ec))
            files.push_back((entry.path() / "settings.conf").string());
    if (files.empty())
        files.push_back(folder + "/lxqt/settings.conf");
    return files;
}

}  // namespace

bool TLxqtBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    const bool shown = RunDesktopTool({"pcmanfm-qt", "--set-wallpaper=" + copy,
                                       std::string("--wallpaper-mode=") + ModeWord(mode)}) == 0;
    // After the tool, which has just saved its own (wrong) mode.
    Record(copy, mode);
    return shown;
}

bool TLxqtBackend::Record(const std::string& file, TWallpaperMode mode)
{
    bool ok = true;
    for (const std::string& settings : SettingsFiles()) {
        std::string text;
        ReadWholeFile(settings, text);
        const std::string updated = WithDesktopKeys(text, {{"Wallpaper", IniValue(file)}, {"WallpaperMode", ModeWord(mode)}});
        MakeFolders(std::filesystem::path(settings).parent_path().string());
        const bool saved = SaveFileSafely(settings, updated);
        qCInfo(lcBackends).noquote() << (saved ? "wrote" : "could not write") << LogText(settings);
        ok = saved && ok;
    }
    return ok;
}

}  // namespace minateru
