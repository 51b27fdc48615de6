// SPDX-License-Identifier: GPL-2.0-or-later
// Three loads the window would otherwise make one after the other on its own thread:
// fontconfig's configuration (some hundred files, read at the first text laid out),
// every image format plugin (the icon theme asks each whether it reads SVG, at the
// first standard icon) and the session bus (Qt's accessibility bridge waits for it
// at the first control, and where the session has none it is started then).
#include "widgets/start_up_loads.h"

#include <QDBusConnection>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

namespace minateru {

namespace {
void Join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}
}  // namespace

TStartUpLoads::TStartUpLoads() : fonts_([] { FcInit(); }) {}

TStartUpLoads::~TStartUpLoads()
{
    Finish();
}

void TStartUpLoads::ApplicationMade()
{
    // Qt's plugin loader and its bus connections are safe from any thread; what they
    // load stays for the window's thread to find.
    plugins_ = std::thread([] { QImageReader::supportedImageFormats(); });
    bus_ = std::thread([] { QDBusConnection::sessionBus(); });
    Join(fonts_);
}

void TStartUpLoads::Finish()
{
    Join(fonts_);
    Join(plugins_);
    Join(bus_);
}

}  // namespace minateru
