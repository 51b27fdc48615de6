// SPDX-License-Identifier: GPL-2.0-or-later
// Opening a file or folder with the desktop's handler, as the shell's "OPEN" verb:
// xdg-open started directly, never through a shell, and not waited for.
#pragma once

#include <string>

namespace minateru {

// Starts xdg-open with target as its one argument. Returns whether the handler
// could be started; the caller may ignore it, as a failing open shows nothing.
bool ShellOpen(const std::string& target);

}  // namespace minateru
