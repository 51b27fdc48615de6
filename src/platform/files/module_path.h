// SPDX-License-Identifier: GPL-2.0-or-later
// The running executable's full path, in place of the module file name that
// Windows reports for the process's own module.
#pragma once

#include <string>

namespace minateru {

// The full path of the executable (from /proc/self/exe); empty when it cannot be told.
// Unlike the 261-byte buffer of the original call, the path is never cut short. An
// executable removed while it runs keeps the path it was started from.
std::string GetModuleFileName();

}  // namespace minateru
