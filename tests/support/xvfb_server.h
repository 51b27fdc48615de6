// SPDX-License-Identifier: GPL-2.0-or-later
// An X server of the test's own: Xvfb on a free display, ready when started,
// stopped with the fixture. -noreset keeps the root window when clients leave.
#pragma once

#include <string>
#include <sys/types.h>

namespace minateru {

class TXvfbServer {
public:
    TXvfbServer() = default;
    ~TXvfbServer() { Stop(); }
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;

    // Starts Xvfb with one screen of the size and depth and waits until it answers;
    // false when Xvfb is missing or does not come up.
    bool Start(int width = 320, int height = 240, int depth = 24);
    void Stop();

    // ":N", for DISPLAY or XOpenDisplay.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace minateru
