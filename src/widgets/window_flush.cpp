// SPDX-License-Identifier: GPL-2.0-or-later
// On X11 a finished paint waits in the client's output buffer until the event loop
// runs again; a long operation must flush it itself.
#include "widgets/window_flush.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <qguiapplication_platform.h>

namespace minateru {

void FlushWindowSystem()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        XFlush(x11->display());
}

}  // namespace minateru
