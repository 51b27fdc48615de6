// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's display: the X server's own screen where that is all the
// apply needs, else Qt's application.
#include "app/command_line_display.h"

#include "backends/backend.h"
#include "backends/x11_monitors.h"
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "widgets/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace minateru {

namespace {

// Qt's X11 platform is the one it takes: nothing names another.
bool QtWouldTakeX(const std::vector<std::string>& qtOptions)
{
    if (!qtOptions.empty())
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform) != "xcb")
        return false;
    const TDesktopSession session = TDesktopSession::FromEnvironment();
    return !session.Wayland() && !session.Display.empty();
}

}  // namespace

TCommandDisplay::TCommandDisplay(const char* program, const std::vector<std::string>& qtOptions,
                                 const std::string& picture)
    : qt_(program, qtOptions)
{
    if (QtWouldTakeX(qtOptions) && !DrawnWithQtFonts(picture))
        if (const std::optional<TX11Screen> screen = X11PrimaryScreen(); screen && CanPaintScreen(screen->Depth)) {
            SetWindowSystemScreen(screen->Width, screen->Height, screen->Depth);
            core_.emplace(qt_.Count(), qt_.Values());
            return;
        }
    app_.emplace(qt_.Count(), qt_.Values());
}

void EndProcess(int status)
{
    std::fflush(nullptr);
    _exit(status);
}

void TCommandDisplay::Finish(int status)
{
    EndProcess(status);
}

}  // namespace minateru
