// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's first showing waits for from outside the program, loaded on
// threads of their own while the window is made.
#pragma once

#include <thread>

namespace minateru {

class TStartUpLoads {
public:
    // Starts reading fontconfig's configuration: made before the application object,
    // so that it overlaps the connection to the window system.
    TStartUpLoads();
    ~TStartUpLoads();
    TStartUpLoads(const TStartUpLoads&) = delete;
    TStartUpLoads& operator=(const TStartUpLoads&) = delete;

    // With the application object made: starts loading Qt's image format plugins and
    // connecting to the session bus, and waits for the fonts, which the window's first
    // control needs.
    void ApplicationMade();
    // Waits for every load still under way; before the application object goes.
    void Finish();

private:
    std::thread fonts_, plugins_, bus_;
};

}  // namespace minateru
