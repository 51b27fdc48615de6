// SPDX-License-Identifier: GPL-2.0-or-later
// Running an outside tool: an argument vector handed straight to the program, never
// a shell, and a time limit after which the tool and its children are killed.
#pragma once

#include <string>
#include <vector>

namespace minateru {

// The exit status, or -1 when the program did not start, was killed at the time
// limit or died of a signal. stdin is /dev/null; stdout goes to output and stderr to
// errors when given (at most 1 MiB of each is kept), else to /dev/null.
int RunProcess(const std::vector<std::string>& argv, int timeoutMs, std::string* output = nullptr,
               std::string* errors = nullptr);

}  // namespace minateru
