// SPDX-License-Identifier: GPL-2.0-or-later
// The display of a command that applies a picture. On X the screen is read from the
// X server itself and no GUI application is made, so the command starts no platform,
// no fonts and no input methods; elsewhere Qt's application opens it, as the window's.
#pragma once

#include "app/command_line.h"
#include "widgets/application.h"

#include <QCoreApplication>

#include <optional>
#include <string>
#include <vector>

namespace minateru {

// Ends the process at once with status, its output flushed, running no destructor.
[[noreturn]] void EndProcess(int status);

class TCommandDisplay {
public:
    // Qt's options, another platform than X's, or a picture drawn with fonts (an SVG,
    // an EMF) need Qt's application; so does a screen the program cannot paint, which
    // it then refuses in its own words. A display that cannot be opened is left to Qt
    // too, which ends the process with the program's words for it.
    TCommandDisplay(const char* program, const std::vector<std::string>& qtOptions, const std::string& picture);

    // Ends the process with status once the desktop has been told, without tearing
    // anything down: Qt's application would load the whole font configuration on its
    // way out, for nothing, after the work is done.
    [[noreturn]] void Finish(int status);

private:
    TQtArguments qt_;
    // Without the GUI, Qt's core still finds its plugins as the program's qt.conf says.
    std::optional<QCoreApplication> core_;
    std::optional<TApplication> app_;
};

}  // namespace minateru
