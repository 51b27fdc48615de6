// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: --help, --version, --restore, --list-monitors, and --set, which
// composes and applies a picture exactly as the window's apply does, without opening
// the window, or for one monitor alone.
#pragma once

#include "types/display_style.h"

#include <optional>
#include <string>

namespace minateru {

enum class TCommandAction { Window, Help, Version, Restore, Set, ListMonitors, Usage };

struct TCommandLine {
    TCommandAction Action = TCommandAction::Window;
    std::string File;                        // --set
    std::optional<TDisplayStyle> Style;      // --style, else the recorded one
    std::optional<std::string> Destination;  // --destination, else the default
    std::optional<std::string> Monitor;      // --monitor: --set on that monitor alone
    bool Watch = false;                      // --watch: --restore whenever the monitors change
    std::string Error;                       // why the arguments are refused (Usage)
};

// No arguments open the window; anything not understood gives Usage with the reason.
TCommandLine ParseCommandLine(int argc, char** argv);

// Runs an action other than Window; the process's exit status: 0 done, 1 failed
// (the program's own error text on stderr), 2 bad arguments (usage on stderr).
int RunCommandLine(const TCommandLine& command, int argc, char** argv);

}  // namespace minateru
