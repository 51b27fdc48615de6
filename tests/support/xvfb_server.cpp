// SPDX-License-Identifier: GPL-2.0-or-later
// Xvfb for tests. -displayfd lets the server pick a free display itself and say
// which, so parallel tests never race for a number.
#include "support/xvfb_server.h"

#include "support/process_runner.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace minateru {

bool TXvfbServer::Start(int width, int height, int depth)
{
    Stop();
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    const std::string fd = std::to_string(fds[1]);
    pid_ = StartProcess({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-noreset", "-nolisten", "tcp"});
    const bool spawned = pid_ > 0;
    close(fds[1]);
    if (!spawned) {
        close(fds[0]);
        return false;
    }
    // The display number arrives once the server accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        Stop();
        return false;
    }
    display_ = ":" + number;
    ::Display* dpy = XOpenDisplay(display_.c_str());
    if (!dpy) {
        Stop();
        return false;
    }
    XCloseDisplay(dpy);
    return true;
}

void TXvfbServer::Stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        WaitProcess(pid_, 10000);
    }
    pid_ = -1;
    display_.clear();
}

}  // namespace minateru
