// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: --help, --version, --restore, --list-monitors, and --set, which
// composes and applies a picture exactly as the window's apply does, without opening
// the window, or for one monitor alone;
// or the window, given a picture to select as a dropped one is.
#pragma once

#include "types/display_style.h"

#include <optional>
#include <string>
#include <vector>

namespace minateru {

enum class TCommandAction { Window, Help, Version, Restore, Set, ListMonitors, Usage };

// The process's exit statuses.
enum TExitStatus : int {
    kExitDone = 0,
    kExitFailed = 1,    // the program's error text on stderr
    kExitUsage = 2,     // bad arguments: why and the usage on stderr
    kExitNotShown = 3,  // the file was written and recorded, but no desktop showed it
};

struct TCommandLine {
    TCommandAction Action = TCommandAction::Window;
    std::string File;                        // --set
    std::optional<TDisplayStyle> Style;      // --style, else the one to repeat
    std::optional<std::string> Destination;  // --destination, else the default
    std::optional<std::string> Monitor;      // --monitor: --set on that monitor alone
    bool Watch = false;                      // --watch: --restore whenever the monitors change
    std::vector<std::string> Files;          // the window's: full paths, as a drop gives them
    std::vector<std::string> QtArguments;    // Qt's own options, with their values
    std::string Error;                       // why the arguments are refused (Usage)
};

// No arguments open the window; anything not understood gives Usage with the reason,
// in the program's language. An argument that is no option (or any after "--") is a
// file for the window, made a full path against the working folder now, before the
// window moves it.
TCommandLine ParseCommandLine(int argc, char** argv);

// The arguments a QApplication is made with: the program's name, then Qt's options.
class TQtArguments {
public:
    TQtArguments(const char* program, const std::vector<std::string>& options);
    int& Count() { return argc_; }
    char** Values() { return argv_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> argv_;
    int argc_;
};

// Runs an action other than Window; the process's exit status (TExitStatus).
int RunCommandLine(const TCommandLine& command, int argc, char** argv);

}  // namespace minateru
