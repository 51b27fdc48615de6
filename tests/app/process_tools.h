// SPDX-License-Identifier: GPL-2.0-or-later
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

// Whether the window manager the tests run, openbox, is installed.
bool HasWindowManager();
// Starts openbox on display with its settings under configHome and waits until it
// manages the screen; its pid, or -1 when it did not come up.
int StartWindowManager(const std::string& display, const std::string& configHome);

// Another program, the tests' drag source, drags file and drops it on window at the
// client point x, y, the pointer travelling there in small steps so that both
// programs see it; the drag source's exit status, 0 once the drop was taken.
int DropFromAnotherProgram(const std::string& display, const std::string& file, const std::string& window, int x,
                           int y);

// The id of the program's visible main window on display, by its caption, waiting for
// it to appear; empty when none appeared.
std::string FindProgramWindow(const std::string& display, const std::string& caption = "ナギテラ 1.2");

}  // namespace minateru
