// SPDX-License-Identifier: GPL-2.0-or-later
// The layout watch. On X, a connection of its own selects RandR's screen, output
// and CRTC notices; on sway, "swaymsg -t subscribe" prints each output event. A sway
// before 1.8 has no output events: there its workspace events (a monitor plugged in
// or out moves workspaces) wake the watch, and it looks every few seconds besides,
// for a monitor resized. Only the fact of a change is taken, never its text.
#include "backends/layout_watch.h"

#include "backends/log.h"
#include "backends/tool.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace minateru {

struct TLayoutWatch::TState {
    Display* Dpy = nullptr;
    pid_t Subscriber = -1;
    int Fd = -1;  // what to wait on: the X connection or the subscriber's output
    int LookMs = -1;  // how often to look without a notice; -1: never

    ~TState()
    {
        if (Dpy)
            XCloseDisplay(Dpy);
        if (Fd >= 0 && !Dpy)
            close(Fd);
        if (Subscriber > 0) {
            kill(Subscriber, SIGTERM);
            int status = 0;
            while (waitpid(Subscriber, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // True once something arrived; false when the source closed.
    bool Take()
    {
        if (Dpy) {
            while (XPending(Dpy) > 0) {
                XEvent event;
                XNextEvent(Dpy, &event);
            }
            return true;
        }
        char buffer[4096];
        const ssize_t n = read(Fd, buffer, sizeof buffer);
        return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
    }

    // 1 when something is there within timeoutMs, 0 when not, -1 when the source closed.
    int Poll(int timeoutMs)
    {
        pollfd p{Fd, POLLIN, 0};
        const int n = poll(&p, 1, timeoutMs);
        if (n < 0)
            return errno == EINTR ? 0 : -1;
        if (n == 0)
            return 0;
        if (p.revents & POLLIN)
            return Take() ? 1 : -1;
        return -1;
    }
};

namespace {

// swaymsg with its output on a pipe of ours, subscribed to the events.
bool StartSubscriber(const char* events, pid_t& pid, int& fd)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("swaymsg"), const_cast<char*>("-r"), const_cast<char*>("-m"),
                    const_cast<char*>("-t"), const_cast<char*>("subscribe"), const_cast<char*>(events), nullptr};
    const int error = posix_spawnp(&pid, "swaymsg", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        return false;
    }
    fd = pipeFds[0];
    return true;
}

// sway 1.8 was the first to send output events.
bool SwaySendsOutputEvents()
{
    std::string json;
    if (RunDesktopTool({"swaymsg", "-r", "-t", "get_version"}, &json) != 0)
        return false;
    const QJsonObject version =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size()))).object();
    const int major = version.value(QStringLiteral("major")).toInt();
    return major > 1 || (major == 1 && version.value(QStringLiteral("minor")).toInt() >= 8);
}

}  // namespace

bool TLayoutWatch::SubscribeToSway(TState& state)
{
    const bool outputEvents = SwaySendsOutputEvents();
    if (!outputEvents)
        state.LookMs = 3000;
    return StartSubscriber(outputEvents ? "[\"output\"]" : "[\"workspace\"]", state.Subscriber, state.Fd);
}

TLayoutWatch::TLayoutWatch(const TDesktopSession& session) : state_(std::make_unique<TState>())
{
    if (session.Wayland()) {
        if (std::getenv("SWAYSOCK") && !SubscribeToSway(*state_))
            qCInfo(lcBackends) << "swaymsg could not be started to follow the outputs";
        return;
    }
    if (session.Display.empty())
        return;
    Display* dpy = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (!dpy || !XRRQueryExtension(dpy, &event, &error)) {
        if (dpy)
            XCloseDisplay(dpy);
        return;
    }
    XRRSelectInput(dpy, DefaultRootWindow(dpy),
                   RRScreenChangeNotifyMask | RROutputChangeNotifyMask | RRCrtcChangeNotifyMask);
    XFlush(dpy);
    state_->Dpy = dpy;
    state_->Fd = ConnectionNumber(dpy);
}

TLayoutWatch::~TLayoutWatch() = default;

bool TLayoutWatch::Watching() const
{
    return state_->Fd >= 0;
}

bool TLayoutWatch::Wait(int settleMs)
{
    if (!Watching())
        return false;
    // Xlib may hold events it read already.
    if (!(state_->Dpy && XPending(state_->Dpy) > 0 && state_->Take()))
        for (;;) {
            const int got = state_->Poll(state_->LookMs);
            if (got < 0)
                return false;
            if (got > 0 || state_->LookMs >= 0)
                break;
        }
    for (;;) {
        const int got = state_->Poll(settleMs);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
    }
}

}  // namespace minateru
