// The program of this build tree as the program tests start it, on top of the
// tests' process runner.
#pragma once

#include "support/process_runner.h"

#include <map>
#include <string>

namespace minateru {

// The program of this build tree: the test programs live in tests/, it above them.
std::string BuiltProgramPath();

// The environment the program runs in under the test's X server: its own folders for
// the desktop values and the wallpaper, no desktop session, the X11 platform.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& configHome,
                                                      const std::string& dataHome);

// The id of the program's visible main window on display, waiting for it to appear;
// empty when none appeared.
std::string FindProgramWindow(const std::string& display);

}  // namespace minateru
