// SPDX-License-Identifier: GPL-2.0-or-later
// LXQt, through its desktop program's command line. pcmanfm-qt 1.2.1 keeps the mode it
// started with for its whole run: a mode given on its command line is drawn but never
// kept, it cannot go back to the first one, and its exit saves the first one over any
// recorded meanwhile. It draws a file of the desktop's own size alike in every mode
// that shows a picture, so it is given the picture already placed on each monitor,
// always in one mode, and that mode is written into its settings.conf as well.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "backends/log.h"
#include "backends/monitors.h"
#include "backends/qsettings_text.h"
#include "backends/screen_bmp.h"
#include "backends/tool.h"
#include "backends/x11_monitors.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"

#include <QSettings>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace minateru {

namespace {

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

// The settings of the profile the session's desktop runs: LXQt's own, else the first.
std::string DesktopProfile(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        if (file.ends_with("/lxqt/settings.conf"))
            return file;
    return files.front();
}

QString SettingsText(const QSettings& settings, const char* key)
{
    return settings.value(QString::fromLatin1(key)).toString();
}

// How the desktop draws what the picture does not cover.
struct TDesktopLook {
    bool PerScreen = false;  // each monitor shows the whole file
    uint32_t Background = 0;
};

TDesktopLook ReadLook(const std::string& file)
{
    TDesktopLook look;
    const QSettings settings(QString::fromLocal8Bit(file.c_str()), QSettings::IniFormat);
    look.PerScreen = settings.value(QStringLiteral("Desktop/PerScreenWallpaper")).toBool();
    const QString colour = SettingsText(settings, "Desktop/BgColor");
    bool ok = false;
    const uint value = colour.mid(1).toUInt(&ok, 16);
    if (colour.size() == 7 && colour.startsWith(QLatin1Char('#')) && ok)
        look.Background = value;
    return look;
}

// What pcmanfm-qt is handed.
struct TShownFile {
    std::string Path;    // empty when nothing can be handed over
    std::string Mode;
    std::string Reason;  // why not, when Path is empty
};

// pcmanfm-qt reads its command line and settings as UTF-8.
TShownFile CopyInOwnMode(const std::string& file, TWallpaperMode mode)
{
    const TFreshCopy copy = FreshWallpaperCopy(file, TPathRule::Utf8);
    return {copy.Path, ModeWord(mode), copy.Reason};
}

// The pictures placed on the monitors of the X screen, each its own, at the size of
// the desktop's one picture over them all (the first monitor's when each shows the
// whole file), in stretch mode, which fills the desktop whatever size it takes the
// screen to be. Without an X screen, a copy of the file in its own mode.
TShownFile ShownFile(const TShowRequest& request, const std::vector<std::string>& settings)
{
    const std::vector<std::string> files = request.Files();
    std::vector<std::unique_ptr<TWallpaperFile>> pictures;
    for (const std::string& file : files) {
        pictures.push_back(std::make_unique<TWallpaperFile>());
        if (!pictures.back()->Open(file))
            return CopyInOwnMode(request.Picture.File, request.Picture.Mode);
    }
    std::vector<TMonitor> monitors = X11Monitors();
    if (monitors.empty())
        return CopyInOwnMode(request.Picture.File, request.Picture.Mode);
    const TDesktopLook look = ReadLook(DesktopProfile(settings));
    if (look.PerScreen && monitors.size() > 1)
        monitors.resize(1);
    const TScreenArea bounds = LayoutBounds(monitors);
    std::vector<TAreaPicture> areas;
    for (const TMonitor& monitor : monitors) {
        const TMonitorPicture& shown = request.For(monitor.Name);
        const auto file = std::find(files.begin(), files.end(), shown.File);
        areas.push_back({{monitor.Area.X - bounds.X, monitor.Area.Y - bounds.Y, monitor.Area.Width,
                          monitor.Area.Height},
                         &pictures[static_cast<std::size_t>(file - files.begin())]->Rows(), shown.Mode});
    }
    const TFreshCopy rendered = FreshWallpaperFile(
        [&](TSafeFile& out) {
            return WriteScreenBmp(areas, bounds.Width, bounds.Height, OpaquePixel(look.Background),
                                  [&](const char* data, std::size_t size) { return out.Write(data, size); }) &&
                   std::all_of(pictures.begin(), pictures.end(), [](const auto& p) { return p->RowsRead(); });
        },
        request.Picture.File, TPathRule::Utf8);
    if (rendered.Path.empty())
        return CopyInOwnMode(request.Picture.File, request.Picture.Mode);
    return {rendered.Path, "stretch", ""};
}

bool WriteSettings(const std::vector<std::string>& files, const TShownFile& shown)
{
    bool ok = true;
    for (const std::string& settings : files) {
        std::string text;
        ReadWholeFile(settings, text);
        const std::string updated =
            WithDesktopKeys(text, {{"Wallpaper", QSettingsValue(shown.Path)}, {"WallpaperMode", shown.Mode}});
        MakeFolders(std::filesystem::path(settings).parent_path().string());
        const bool saved = SaveFileSafely(settings, updated);
        qCInfo(lcBackends).noquote() << (saved ? "wrote" : "could not write") << LogText(settings);
        ok = saved && ok;
    }
    return ok;
}

}  // namespace

bool TLxqtBackend::Show(const TShowRequest& request)
{
    const std::vector<std::string> files = SettingsFiles();
    const TShownFile shown = ShownFile(request, files);
    if (shown.Path.empty())
        return Refuse(shown.Reason);
    const bool ok =
        RunDesktopTool({"pcmanfm-qt", "--set-wallpaper=" + shown.Path, "--wallpaper-mode=" + shown.Mode}) == 0;
    // After the tool, which has just saved its own mode.
    WriteSettings(files, shown);
    return ok;
}

bool TLxqtBackend::Keep(const TShowRequest& request)
{
    const std::vector<std::string> files = SettingsFiles();
    const TShownFile shown = ShownFile(request, files);
    if (shown.Path.empty())
        return Refuse(shown.Reason);
    return WriteSettings(files, shown);
}

bool TLxqtBackend::KeepsSetting() const
{
    for (const std::string& file : SettingsFiles()) {
        const QSettings settings(QString::fromLocal8Bit(file.c_str()), QSettings::IniFormat);
        if (IsFreshWallpaperPath(SettingsText(settings, "Desktop/Wallpaper").toLocal8Bit().toStdString()))
            return false;
    }
    return true;
}

}  // namespace minateru
