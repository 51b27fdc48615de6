// SPDX-License-Identifier: GPL-2.0-or-later
// The command line. --set runs the apply sequence of the window on a picture loaded
// as the preview loads it: the same composer, BMP writer, desktop values and back end.
#include "app/command_line.h"

#include "app/command_line_monitors.h"
#include "app/wallpaper_apply.h"
#include "desktop/desktop_apply.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/windows_directory.h"
#include "graphics/picture.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "widgets/application.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace minateru {

namespace {

constexpr std::string_view kUsage =
    "Usage: minateru [--help | --version | --list-monitors | --restore [--watch] |\n"
    "                 --set FILE [--style 0-4] [--destination BMP | --monitor NAME]]\n"
    "\n"
    "Without options the window opens.\n"
    "  --set FILE          compose FILE as the window's apply does, write it to the\n"
    "                      destination and show it on the desktop\n"
    "  --style 0-4         0 fit (halftone), 1 centre, 2 tile, 3 stretch, 4 fit (high\n"
    "                      quality); default: the style the desktop values record\n"
    "  --destination BMP   the wallpaper file; default: the window's default destination\n"
    "  --monitor NAME      show FILE on that monitor alone, the others keeping theirs\n"
    "  --list-monitors     the monitors' names (for --monitor), sizes and places\n"
    "  --restore           show the recorded wallpaper again on desktops that do not\n"
    "                      keep their own (for a window manager's start-up)\n"
    "  --watch             with --restore: stay, and restore again whenever a monitor\n"
    "                      is added, removed or resized (X servers and sway)\n"
    "  --help              this text\n"
    "  --version           the program's version\n";

constexpr std::string_view kVersion = "minateru 1.2\n";

// A --set file that is no file: %s the path, then what it is.
constexpr std::string_view NoPictureFileText = "%s は画像ファイルではなく%sです";

void Write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// The text on standard output, or status 1 with the reason on standard error when
// it cannot all be written (a full disk, a closed pipe).
int WriteOutput(std::string_view text)
{
    Write(stdout, text);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int error = errno;
    Write(stderr, std::string("minateru: standard output: ") + std::strerror(error) + "\n");
    return 1;
}

// Raises what tells why path cannot be a picture: it is missing, or no regular file.
void RefuseWhatIsNoFile(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        throw EFOpenError(FormatText(Msg::FOpenError, {path}));
    const char* kind = S_ISDIR(st.st_mode)                          ? "フォルダ"
                       : S_ISFIFO(st.st_mode)                       ? "名前付きパイプ"
                       : S_ISSOCK(st.st_mode)                       ? "ソケット"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "デバイス"
                                                                    : nullptr;
    if (kind)
        throw EFOpenError(FormatText(NoPictureFileText, {path, kind}));
}

TCommandLine Refused(const std::string& why)
{
    TCommandLine command;
    command.Action = TCommandAction::Usage;
    command.Error = why;
    return command;
}

// "--name VALUE" or "--name=VALUE"; false when arg is not that option.
bool OptionValue(std::string_view arg, std::string_view name, int& i, int argc, char** argv, std::string& value,
                 bool& missing)
{
    missing = false;
    if (arg == name) {
        if (i + 1 >= argc) {
            missing = true;
            return true;
        }
        value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

int ShowUsageError(const std::string& why)
{
    Write(stderr, "minateru: " + why + "\n");
    Write(stderr, kUsage);
    return 2;
}

// The window stays silent when the desktop did not take the picture; a command
// line says so, with the back ends' reason.
void WarnWhenNotShown(const TShowReport& report)
{
    if (!report.Shown)
        Write(stderr, "minateru: warning: the desktop did not show the wallpaper (" + report.Reason + ")\n");
}

int SetWallpaper(const TCommandLine& command, char* program)
{
    // Only the program's name: Qt would take --style for its own option.
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    TApplication app(qtArgc, qtArgv);
    TDesktopReport report;
    try {
        RefuseWhatIsNoFile(command.File);
        TPicture picture;
        picture.LoadFromFile(command.File);
        // As the window starts: the recorded style is the one selected, 0 when it
        // cannot be read.
        TDisplayStyle style = dsFitCenter;
        if (command.Style) {
            style = *command.Style;
        } else {
            try {
                style = ReadDesktopStyle();
            } catch (const std::exception&) {
            }
        }
        const std::string destination = command.Destination ? *command.Destination : DefaultDestination();
        if (command.Monitor)
            report = ApplyMonitorWallpaperFile(command.File, picture.Graphic(), style, *command.Monitor,
                                               [](const std::string&) {}, [](bool) {});
        else
            report = ApplyWallpaperFile(command.File, picture.Graphic(), style, destination,
                                        [](const std::string&) {}, [](bool) {});
        if (!report.NotRecorded.empty())
            Write(stderr, "minateru: warning: the desktop values were not recorded (" + report.NotRecorded + ")\n");
    } catch (const std::exception& error) {
        Write(stderr, Application::ErrorBoxText(error.what()) + "\n");
        return 1;
    }
    WarnWhenNotShown(report.Show);
    return 0;
}

int Restore(char* program)
{
    const TDesktopSession session = TDesktopSession::FromEnvironment();
    // Desktops that keep their own wallpaper show it already; setting it again would
    // only undo a change made there since.
    if (SessionKeepsWallpaper(session))
        return 0;
    TDesktopReport report;
    try {
        const TApplyLock lock;
        std::string path;
        if (!ReadDesktopWallpaper(path) || path.empty()) {
            if (const std::string fault = RegHiveFault(); !fault.empty())
                Write(stderr, "minateru: warning: nothing to restore (" + fault + ")\n");
            return 0;
        }
        // Each monitor as the program's own values say; without them, as the
        // activation call does it: recorded again, shown in the recorded style.
        TMonitorValues values = ReadMonitorValues();
        std::optional<TApplication> app;
        int qtArgc = 1;
        char* qtArgv[] = {program, nullptr};
        report = ShowRecordedWallpapers(path, values, CurrentLayout(), [&] { app.emplace(qtArgc, qtArgv); });
    } catch (const std::exception& error) {
        Write(stderr, Application::ErrorBoxText(error.what()) + "\n");
        return 1;
    }
    WarnWhenNotShown(report.Show);
    return 0;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, char** argv)
{
    TCommandLine command;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string value;
        bool missing = false;
        auto only = [&](TCommandAction action) {
            if (command.Action != TCommandAction::Window)
                return false;
            command.Action = action;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            if (!only(TCommandAction::Help))
                return Refused("--help goes alone");
        } else if (arg == "--version") {
            if (!only(TCommandAction::Version))
                return Refused("--version goes alone");
        } else if (arg == "--restore") {
            if (!only(TCommandAction::Restore))
                return Refused("--restore goes alone");
        } else if (arg == "--watch") {
            if (command.Watch)
                return Refused("--watch goes once");
            command.Watch = true;
        } else if (arg == "--list-monitors") {
            if (!only(TCommandAction::ListMonitors))
                return Refused("--list-monitors goes alone");
        } else if (OptionValue(arg, "--monitor", i, argc, argv, value, missing)) {
            if (missing || value.empty())
                return Refused("--monitor needs a monitor's name (--list-monitors gives them)");
            if (command.Monitor)
                return Refused("--monitor goes once");
            command.Monitor = value;
        } else if (OptionValue(arg, "--set", i, argc, argv, value, missing)) {
            if (missing || value.empty())
                return Refused("--set needs a picture file");
            if (!only(TCommandAction::Set))
                return Refused("--set goes once, without --help, --version or --restore");
            command.File = value;
        } else if (OptionValue(arg, "--style", i, argc, argv, value, missing)) {
            if (missing || value.size() != 1 || value[0] < '0' || value[0] > '4')
                return Refused("--style takes 0, 1, 2, 3 or 4");
            if (command.Style)
                return Refused("--style goes once");
            command.Style = value[0] - '0';
        } else if (OptionValue(arg, "--destination", i, argc, argv, value, missing)) {
            if (missing || value.empty())
                return Refused("--destination needs a file name");
            if (command.Destination)
                return Refused("--destination goes once");
            command.Destination = value;
        } else {
            return Refused("unknown argument: " + std::string(arg));
        }
    }
    if ((command.Style || command.Destination) && command.Action != TCommandAction::Set)
        return Refused("--style and --destination go with --set");
    if (command.Monitor && command.Action != TCommandAction::Set)
        return Refused("--monitor goes with --set");
    if (command.Monitor && command.Destination)
        return Refused("--monitor and --destination do not go together");
    if (command.Watch && command.Action != TCommandAction::Restore)
        return Refused("--watch goes with --restore");
    return command;
}

int RunCommandLine(const TCommandLine& command, int argc, char** argv)
{
    switch (command.Action) {
    case TCommandAction::Help:
        return WriteOutput(kUsage);
    case TCommandAction::Version:
        return WriteOutput(kVersion);
    case TCommandAction::Usage:
        return ShowUsageError(command.Error);
    case TCommandAction::Set:
        return SetWallpaper(command, argc > 0 ? argv[0] : const_cast<char*>("minateru"));
    case TCommandAction::Restore: {
        char* program = argc > 0 ? argv[0] : const_cast<char*>("minateru");
        if (command.Watch)
            return RestoreWhenMonitorsChange([program] { return Restore(program); });
        return Restore(program);
    }
    case TCommandAction::ListMonitors:
        return ListMonitors();
    case TCommandAction::Window:
        break;
    }
    return ShowUsageError("no action");
}

}  // namespace minateru
