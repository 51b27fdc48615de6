// SPDX-License-Identifier: GPL-2.0-or-later
// A desktop's own tool, run with a time limit and logged with its arguments, its
// exit status and what it wrote on stderr.
#pragma once

#include <string>
#include <vector>

namespace minateru {

enum class TWallpaperMode;

// How long a desktop's own tool may take before it counts as not answering.
inline constexpr int kToolTimeoutMs = 5000;

// The exit status, or -1 when it did not start or was killed at the limit.
int RunDesktopTool(const std::vector<std::string>& argv, std::string* output = nullptr);

// The mode as the desktops' own tools name it: "center", "tile" or "stretch".
const char* ModeWord(TWallpaperMode mode);

// A GVariant string literal, so no text is taken for another type.
std::string VariantString(const std::string& text);

// A tool's output or a settings file as lines, without their line ends.
std::vector<std::string> TextLines(const std::string& text);

// True when the session bus has an owner for the name: the desktop program that
// holds it is running in this session.
bool SessionBusNameOwned(const std::string& name);

}  // namespace minateru
