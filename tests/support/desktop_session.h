// SPDX-License-Identifier: GPL-2.0-or-later
// A desktop session of a test's own, for running real desktop programs headless:
// its own folders, X server or Wayland compositor, session bus and programs.
#pragma once

#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace minateru {

struct TMonitorRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The dummy driver's mode of that size, and its refresh in Hz.
std::string DummyModeline(int w, int h);
double DummyRefresh(int w, int h);

// What the screen shows: 0x00RRGGBB, rows top-down.
struct TScreenShot {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Every process it starts runs in the session's environment and in a process group
// of its own, and is ended by its id (group first, then anything still carrying the
// session's runtime folder) when the session ends. Nothing waits without a limit.
class TTestDesktop {
public:
    // currentDesktop goes into XDG_CURRENT_DESKTOP.
    explicit TTestDesktop(const std::string& currentDesktop);
    ~TTestDesktop();
    TTestDesktop(const TTestDesktop&) = delete;
    TTestDesktop& operator=(const TTestDesktop&) = delete;

    // Each start gives "" when it worked, else why not (for GTEST_SKIP).
    // Xvfb of the size; with monitors, each becomes a RandR monitor.
    std::string StartX(int width, int height, const std::vector<TMonitorRect>& monitors = {});
    // Xorg with its dummy driver, one output per rect (the first primary): monitors
    // that toolkits see as real ones, not only what asks RandR for monitors, each of
    // its own size. Only the first connected are on; PlugOutput turns on another
    // later, as a monitor plugged in.
    std::string StartXorg(const std::vector<TMonitorRect>& outputs, std::size_t connected = SIZE_MAX);
    std::string PlugOutput(std::size_t index);
    // After the X server: the services the bus starts take the session's environment
    // as it is then.
    std::string StartSessionBus();
    // A bus standing in for the system bus, for desktops that give up without one.
    std::string StartSystemBus();
    // Headless sway with one output per rect and the lines added to its configuration;
    // sway refuses root, so under root it runs in a user namespace of its own.
    std::string StartSway(const std::vector<TMonitorRect>& outputs, const std::string& configLines = "");

    // The session's folders.
    const std::string& Root() const { return dir_.Path(); }
    std::string Home() const { return Root() + "/home"; }
    std::string ConfigHome() const { return Root() + "/config"; }
    std::string DataHome() const { return Root() + "/data"; }
    std::string Display() const { return env_.count("DISPLAY") ? env_.at("DISPLAY") : ""; }
    bool Wayland() const { return env_.count("WAYLAND_DISPLAY") > 0; }

    void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
    const std::map<std::string, std::string>& Env() const { return env_; }
    // The dummy outputs StartXorg made, DUMMY0 first.
    const std::vector<TMonitorRect>& Outputs() const { return outputs_; }
    // The monitors that show something now: those the start made or PlugOutput turned
    // on; empty for a screen of one monitor.
    const std::vector<TMonitorRect>& Shown() const { return shown_; }

    // True when the program is on PATH.
    static bool Installed(const std::string& program);

    // Starts argv in the session; its pid, or -1. Its output goes to a log in Root().
    pid_t Start(const std::vector<std::string>& argv);
    // The last bytes of what pid started by Start wrote, for a failure's message.
    std::string LogTail(pid_t pid, std::size_t bytes = 1500) const;
    // Ends pid's group (SIGTERM, then SIGKILL after timeoutMs) and reaps it; false
    // when it took the SIGKILL.
    bool Stop(pid_t pid, int timeoutMs = 3000);
    bool Running(pid_t pid);
    // Runs argv in the session to its end; exit status, or -1 (not started, killed
    // at the limit). stdout and stderr go to the strings given.
    int Run(const std::vector<std::string>& argv, int timeoutMs, std::string* out = nullptr,
            std::string* err = nullptr);

    // Polls until done() holds or the time is up; done()'s last answer.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs, int stepMs = 100);

    // The whole screen as the X server or compositor shows it; empty on failure.
    TScreenShot Capture();
    // A Wayland compositor's screen is read by argv, which writes it as a binary PPM
    // (grim's form) to standard output.
    void SetCaptureCommand(std::vector<std::string> argv) { capture_ = std::move(argv); }
    // The compositor's socket in the session's runtime folder, for its clients; false
    // when it has none.
    bool UseWaylandSocket();

private:
    pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd, int keepFd = -1);
    std::string StartBus(const char* variable, const std::string& socket);
    // Adds the xrandr arguments that turn the output on.
    std::string OutputLayout(std::size_t index, std::vector<std::string>& layout);
    // "" when the first count outputs are connected.
    std::string OutputsConnected(std::size_t count);
    void EndLeftovers();

    // First, so the folder outlives everything that runs in it.
    TTempDir dir_;
    std::map<std::string, std::string> env_;
    std::vector<pid_t> started_;
    std::map<pid_t, std::string> logs_;
    TXvfbServer xvfb_;
    std::vector<TMonitorRect> outputs_;
    std::vector<TMonitorRect> shown_;
    bool userNamespace_ = false;
    int logCount_ = 0;
    std::vector<std::string> capture_ = {"grim", "-t", "ppm", "-"};
};

}  // namespace minateru
