// SPDX-License-Identifier: GPL-2.0-or-later
// The command line. --set runs the apply sequence of the window on a picture loaded
// as the preview loads it: the same composer, BMP writer, desktop values and back end.
#include "app/command_line.h"

#include "app/applied_style.h"
#include "app/command_line_monitors.h"
#include "app/command_line_texts.h"
#include "app/wallpaper_apply.h"
#include "backends/reasons.h"
#include "desktop/desktop_apply.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/windows_directory.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "widgets/application.h"
#include "widgets/shown_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

using namespace CommandLineText;

namespace {

constexpr std::string_view kVersion = "minateru 1.2\n";

// A --set file that is no file: %s the path, then what it is.
constexpr std::string_view NoPictureFileText = "%s は画像ファイルではなく%sです";

// Writes by length and not as a format, so a view without a closing NUL works and a "%" in a file
// name prints as itself.
void Write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// A line on standard error, after the program's name.
void Say(const std::string& text) { Write(stderr, "minateru: " + text + "\n"); }

// The text on standard output, or status 1 with the reason on standard error when
// it cannot all be written (a full disk, a closed pipe).
int WriteOutput(std::string_view text)
{
    Write(stdout, text);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return kExitDone;
    const int error = errno;
    Say(Said(StandardOutput, {std::strerror(error)}));
    return kExitFailed;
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

int ShowUsageError(const std::string& why)
{
    Say(why);
    Write(stderr, Said(Usage));
    return kExitUsage;
}

// The window stays silent when the desktop did not take the picture; a command
// line says so, with the back ends' reason, and a status of its own.
int ShownStatus(const TShowReport& report)
{
    if (report.Shown)
        return kExitDone;
    Say(Said(NotShown, {ShownText(report.Reason, Reason::Patterns(), "Reason")}));
    return kExitNotShown;
}

int Failed(const std::exception& error)
{
    Write(stderr, Application::ShownErrorText(error) + "\n");
    return kExitFailed;
}

int SetWallpaper(const TCommandLine& command, const char* program)
{
    // Only Qt's options: Qt would take --style for its own.
    TQtArguments qt(program, command.QtArguments);
    TApplication app(qt.Count(), qt.Values());
    TDesktopReport report;
    try {
        RefuseWhatIsNoFile(command.File);
        TPicture picture;
        picture.LoadFromFile(command.File);
        // As the window starts, the desktop values give the style, 0 when they cannot
        // be read; but of the styles they record alike, the one applied last.
        TDisplayStyle style = dsFitCenter;
        if (command.Style) {
            style = *command.Style;
        } else {
            try {
                style = StyleToRepeat();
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
            Say(Said(NotRecorded, {ShownText(report.NotRecorded)}));
    } catch (const std::exception& error) {
        return Failed(error);
    }
    return ShownStatus(report.Show);
}

// Without a window, a display is opened only for a picture to compose again (a
// monitor of another size came since), with Qt's options.
int Restore(const TCommandLine& command, const char* program)
{
    const TDesktopSession session = TDesktopSession::FromEnvironment();
    // Desktops that keep their own wallpaper show it already; setting it again would
    // only undo a change made there since.
    if (SessionKeepsWallpaper(session))
        return kExitDone;
    TDesktopReport report;
    try {
        const TApplyLock lock;
        std::string path;
        if (!ReadDesktopWallpaper(path) || path.empty()) {
            if (const std::string fault = RegHiveFault(); !fault.empty())
                Say(Said(NothingToRestore, {ShownText(fault)}));
            return kExitDone;
        }
        // Each monitor as the program's own values say; without them, as the
        // activation call does it: recorded again, shown in the recorded style.
        TMonitorValues values = ReadMonitorValues();
        TQtArguments qt(program, command.QtArguments);
        std::optional<TApplication> app;
        report = ShowRecordedWallpapers(path, values, CurrentLayout(), [&] { app.emplace(qt.Count(), qt.Values()); });
    } catch (const std::exception& error) {
        return Failed(error);
    }
    return ShownStatus(report.Show);
}

}  // namespace

TQtArguments::TQtArguments(const char* program, const std::vector<std::string>& options)
{
    texts_.emplace_back(program);
    texts_.insert(texts_.end(), options.begin(), options.end());
    for (std::string& text : texts_)
        argv_.push_back(text.data());
    argv_.push_back(nullptr);
    argc_ = static_cast<int>(texts_.size());
}

int RunCommandLine(const TCommandLine& command, int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "minateru";
    switch (command.Action) {
    case TCommandAction::Help:
        return WriteOutput(Said(Usage));
    case TCommandAction::Version:
        return WriteOutput(kVersion);
    case TCommandAction::Usage:
        return ShowUsageError(command.Error);
    case TCommandAction::Set:
        return SetWallpaper(command, program);
    case TCommandAction::Restore:
        if (command.Watch)
            return RestoreWhenMonitorsChange([&] { return Restore(command, program); });
        return Restore(command, program);
    case TCommandAction::ListMonitors:
        return ListMonitors();
    case TCommandAction::Window:
        break;
    }
    return ShowUsageError(Said(UnknownArgument, {""}));
}

}  // namespace minateru
