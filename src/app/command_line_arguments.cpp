// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's arguments as they are read. Each is taken in order and the first
// that cannot be is the reason given; what goes only with another option is asked
// once all are read.
#include "app/command_line.h"

#include "app/command_line_texts.h"
#include "app/style_names.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace minateru {

using namespace CommandLineText;

namespace {

// Why the arguments are refused; none while they can be taken.
using TRefusal = std::optional<std::string>;
// An option's value; none when the line ends before it.
using TValue = std::optional<std::string>;

// Qt's own options (QGuiApplication's and QApplication's): those that take the next
// argument as their value, and those that stand alone or carry it after "=".
constexpr std::string_view kQtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-display", "-geometry", "-style", "-stylesheet",
};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount"};
constexpr std::string_view kQtOptionsWithEquals[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// The arguments after the program's name, from the first; after "--" none is an option.
class TArgumentReader {
public:
    TArgumentReader(int argc, char** argv) : argc_(argc), argv_(argv) {}
    bool More() const { return next_ < argc_; }
    std::string_view Take() { return argv_[next_++]; }
    // The next argument as the value of the one taken; none at the end of the line.
    TValue TakeValue() { return More() ? TValue(Take()) : std::nullopt; }
    void EndOptions() { optionsEnded_ = true; }
    bool OptionsEnded() const { return optionsEnded_; }

private:
    int argc_;
    char** argv_;
    int next_ = 1;
    bool optionsEnded_ = false;
};

enum class TQtOption { None, Alone, WithValue };

TQtOption QtOptionKind(std::string_view arg)
{
    for (const std::string_view flag : kQtFlags)
        if (arg == flag)
            return TQtOption::Alone;
    for (const std::string_view prefix : kQtOptionsWithEquals)
        if (arg.starts_with(prefix))
            return TQtOption::Alone;
    for (const std::string_view option : kQtOptionsWithValue)
        if (arg == option)
            return TQtOption::WithValue;
    return TQtOption::None;
}

// Qt's option (and its value) kept for the application Qt makes.
TRefusal TakeQtOption(std::string_view arg, TQtOption kind, TArgumentReader& args, std::vector<std::string>& qt)
{
    if (kind == TQtOption::Alone) {
        qt.emplace_back(arg);
        return std::nullopt;
    }
    TValue value = args.TakeValue();
    if (!value)
        return Said(NeedsValue, {arg});
    qt.emplace_back(arg);
    qt.push_back(std::move(*value));
    return std::nullopt;
}

// A file named on the command line as a drop names it: by its full path.
std::string FullPath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return path;
    return (folder / path).lexically_normal().string();
}

// The action of an option that goes alone, or Window when arg is none of them.
TCommandAction ActionAlone(std::string_view arg)
{
    if (arg == "--help" || arg == "-h")
        return TCommandAction::Help;
    if (arg == "--version")
        return TCommandAction::Version;
    if (arg == "--restore")
        return TCommandAction::Restore;
    if (arg == "--list-monitors")
        return TCommandAction::ListMonitors;
    return TCommandAction::Window;
}

// False when an action was taken already: one goes at a time.
bool TakeAction(TCommandLine& command, TCommandAction action)
{
    if (command.Action != TCommandAction::Window)
        return false;
    command.Action = action;
    return true;
}

TRefusal TakeWatch(TCommandLine& command)
{
    if (command.Watch)
        return Said(WatchGoesOnce);
    command.Watch = true;
    return std::nullopt;
}

TRefusal TakeMonitor(TCommandLine& command, const TValue& value)
{
    if (!value || value->empty())
        return Said(MonitorNeedsName);
    if (command.Monitor)
        return Said(MonitorGoesOnce);
    command.Monitor = *value;
    return std::nullopt;
}

TRefusal TakeSet(TCommandLine& command, const TValue& value)
{
    if (!value || value->empty())
        return Said(SetNeedsFile);
    if (!TakeAction(command, TCommandAction::Set))
        return Said(SetGoesOnce);
    command.File = *value;
    return std::nullopt;
}

// A style that is none is named before a second one.
TRefusal TakeStyle(TCommandLine& command, const TValue& value)
{
    const std::optional<TDisplayStyle> style = value ? StyleByName(*value) : std::nullopt;
    if (!style)
        return Said(StyleTakes, {value.value_or("")});
    if (command.Style)
        return Said(StyleGoesOnce);
    command.Style = style;
    return std::nullopt;
}

TRefusal TakeDestination(TCommandLine& command, const TValue& value)
{
    if (!value || value->empty())
        return Said(DestinationNeedsFile);
    if (command.Destination)
        return Said(DestinationGoesOnce);
    command.Destination = *value;
    return std::nullopt;
}

struct TValueOption {
    std::string_view name;
    TRefusal (*take)(TCommandLine& command, const TValue& value);
};

constexpr TValueOption kValueOptions[] = {
    {"--monitor", TakeMonitor},
    {"--set", TakeSet},
    {"--style", TakeStyle},
    {"--destination", TakeDestination},
};

// "--name VALUE" or "--name=VALUE"; false when arg is not that option.
bool ReadValueOption(std::string_view arg, std::string_view name, TArgumentReader& args, TValue& value)
{
    if (arg == name) {
        value = args.TakeValue();
        return true;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

TRefusal TakeOwnOption(std::string_view arg, TArgumentReader& args, TCommandLine& command)
{
    if (const TCommandAction action = ActionAlone(arg); action != TCommandAction::Window)
        return TakeAction(command, action) ? std::nullopt : TRefusal(Said(GoesAlone, {arg}));
    if (arg == "--watch")
        return TakeWatch(command);
    for (const TValueOption& option : kValueOptions)
        if (TValue value; ReadValueOption(arg, option.name, args, value))
            return option.take(command, value);
    return Said(UnknownArgument, {arg});
}

// The next argument, and its value when it takes one.
TRefusal ReadArgument(TArgumentReader& args, TCommandLine& command)
{
    const std::string_view arg = args.Take();
    if (args.OptionsEnded() || arg == "-" || !arg.starts_with('-')) {
        command.Files.push_back(FullPath(std::string(arg)));
        return std::nullopt;
    }
    if (arg == "--") {
        args.EndOptions();
        return std::nullopt;
    }
    if (const TQtOption kind = QtOptionKind(arg); kind != TQtOption::None)
        return TakeQtOption(arg, kind, args, command.QtArguments);
    return TakeOwnOption(arg, args, command);
}

// --style, --destination and --monitor go with --set, and --monitor without --destination.
TRefusal RefuseWhatGoesWithSet(const TCommandLine& command)
{
    if (command.Action == TCommandAction::Set)
        return command.Monitor && command.Destination ? TRefusal(Said(MonitorWithoutDestination)) : std::nullopt;
    if (command.Style || command.Destination)
        return Said(GoWithSet);
    if (command.Monitor)
        return Said(MonitorGoesWithSet);
    return std::nullopt;
}

// An option given without the action it goes with, or a picture for the window with another.
TRefusal RefuseUnpaired(const TCommandLine& command)
{
    if (TRefusal refusal = RefuseWhatGoesWithSet(command))
        return refusal;
    if (command.Watch && command.Action != TCommandAction::Restore)
        return Said(WatchGoesWithRestore);
    if (!command.Files.empty() && command.Action != TCommandAction::Window)
        return Said(FileGoesWithWindow, {command.Files.front()});
    return std::nullopt;
}

TCommandLine Refused(const std::string& why)
{
    TCommandLine command;
    command.Action = TCommandAction::Usage;
    command.Error = why;
    return command;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, char** argv)
{
    TCommandLine command;
    for (TArgumentReader args(argc, argv); args.More();)
        if (const TRefusal refusal = ReadArgument(args, command))
            return Refused(*refusal);
    if (const TRefusal refusal = RefuseUnpaired(command))
        return Refused(*refusal);
    return command;
}

}  // namespace minateru
