// SPDX-License-Identifier: GPL-2.0-or-later
// Real desktop sessions for tests. Desktops start helpers of their own (bus-activated
// services, settings daemons), so the session ends its own process groups and then
// every process that still carries its runtime folder, each by its id.
#include "support/desktop_session.h"

#include "support/process_runner.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace minateru {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Variables of the test's own session that must not leak into the one made here.
const char* const kCleared[] = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS",
                                "DESKTOP_SESSION", "SESSION_MANAGER", "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP",
                                "SWAYSOCK", "I3SOCK", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
                                "XAUTHORITY", "QT_QPA_PLATFORM"};

// A pid that has ended, or only waits to be reaped.
bool Ended(pid_t pid)
{
    // The line reads "pid (name) state ...". A pid without a readable stat file is gone, so a
    // failed read counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The name may itself hold spaces and brackets, so the search runs from the back: in "42 (a)
    // b) Z 1" the last ')' is the one before the state letter, two characters on.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

// Collects what arrives on fd until end of file, a read error or the deadline. End of file comes
// once the last copy of the write end is closed, including copies that helpers of the program
// inherited; the deadline bounds the wait for those.
std::string ReadAll(int fd, const Clock::time_point& deadline)
{
    std::string text;
    char buffer[4096];
    while (Clock::now() < deadline) {
        // Short waits of 50 ms bring the loop back to the clock. A timeout and an interrupted poll
        // both just go round again.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// Gives a bare file name, or "" when nothing matches or the folder cannot be opened (ec then
// leaves an empty range). With several matches the directory's own order decides. The empty
// notSuffix needs its test because any string ends with "".
std::string FirstMatch(const std::string& folder, const std::string& prefix, const std::string& notSuffix = "")
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && (notSuffix.empty() || !name.ends_with(notSuffix)))
            return name;
    }
    return {};
}

}  // namespace

TTestDesktop::TTestDesktop(const std::string& currentDesktop) : env_(ProcessEnvironment())
{
    // Mode 0700 because programs expect XDG_RUNTIME_DIR to be open to its owner alone.
    for (const char* sub : {"/home", "/config", "/data", "/cache", "/run"})
        mkdir((Root() + sub).c_str(), 0700);
    // The start functions put back what belongs to this session. Display() and Wayland() answer
    // from env_, so a leftover WAYLAND_DISPLAY would also send Capture down the wrong path.
    for (const char* name : kCleared)
        env_.erase(name);
    env_["HOME"] = Home();
    env_["XDG_CONFIG_HOME"] = ConfigHome();
    env_["XDG_DATA_HOME"] = DataHome();
    env_["XDG_CACHE_HOME"] = Root() + "/cache";
    env_["XDG_RUNTIME_DIR"] = Root() + "/run";
    env_["XDG_CURRENT_DESKTOP"] = currentDesktop;
    // No accessibility bus: it would be one more daemon per session.
    env_["NO_AT_BRIDGE"] = "1";
}

TTestDesktop::~TTestDesktop()
{
    for (auto it = started_.rbegin(); it != started_.rend(); ++it)
        Stop(*it, 2000);
    // After the process groups, because a helper that moved to a group of its own is out of Stop's
    // reach. Xvfb goes last, when the programs that draw on it have been dealt with.
    EndLeftovers();
    xvfb_.Stop();
}

// Searches the test process's own PATH, not env_. That agrees with execvpe in Spawn, which also
// looks the program up in the caller's PATH, so a PATH given to SetEnv changes neither. Empty
// entries are skipped.
bool TTestDesktop::Installed(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Forks and executes argv with env_. Standard input is /dev/null, and so is an output whose
// descriptor is negative. keepFd names one more descriptor the program inherits under its own
// number. The result is fork's: a failed exec shows up later as exit status 127, not as -1 here.
pid_t TTestDesktop::Spawn(const std::vector<std::string>& argv, int outFd, int errFd, int keepFd)
{
    std::vector<std::string> args = argv;
    if (userNamespace_ && !args.empty()) {
        // sway refuses root; inside a user namespace it runs as an ordinary user, and
        // the files it opens are still the test's own.
        args.insert(args.begin(), {"unshare", "--user", "--map-user=1000", "--map-group=1000"});
    }
    // Built before the fork: in a process with several threads the child may not allocate memory,
    // since another thread could have held the allocator's lock at that moment.
    std::vector<std::string> envLines = EnvironmentLines(env_);
    std::vector<char*> argp = ExecPointers(args);
    std::vector<char*> envp = ExecPointers(envLines);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child leads a new group whose id is its pid, so kill(-pid) also reaches the helpers it
    // forks into that group.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    // dup2 leaves close-on-exec off on the copies, so a log or pipe opened with O_CLOEXEC reaches
    // the program as 0, 1 or 2 and not under its old number.
    dup2(null, 0);
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(errFd >= 0 ? errFd : null, 2);
    // Cleared here in the child, so the parent's descriptor keeps its flag and other children do
    // not inherit it.
    if (keepFd >= 0)
        fcntl(keepFd, F_SETFD, 0);
    execvpe(argp[0], argp.data(), envp.data());
    // _exit skips the exit handlers and the buffered output copied from the test process, which
    // exit would run and write a second time.
    _exit(127);
}

pid_t TTestDesktop::Start(const std::vector<std::string>& argv)
{
    const std::string log = Root() + "/log-" + std::to_string(++logCount_) + ".txt";
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // If the log could not be opened, fd is -1 and Spawn sends the output to /dev/null; the
    // program still starts.
    const pid_t pid = Spawn(argv, fd, fd);
    if (fd >= 0)
        close(fd);
    if (pid > 0) {
        started_.push_back(pid);
        // Stop leaves this entry in place, so LogTail still works for a program that has ended.
        logs_[pid] = log;
    }
    return pid;
}

std::string TTestDesktop::LogTail(pid_t pid, std::size_t bytes) const
{
    const auto log = logs_.find(pid);
    if (log == logs_.end())
        return {};
    std::ifstream in(log->second, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "..." marks a cut and comes on top of the limit: 2000 bytes of log with a limit of 1500 give
    // 1503 characters.
    return text.size() > bytes ? "..." + text.substr(text.size() - bytes) : text;
}

// A child that has exited but is not yet reaped counts as not running, so this turns false without
// a call to Stop.
bool TTestDesktop::Running(pid_t pid) { return pid > 0 && !Ended(pid); }

bool TTestDesktop::Stop(pid_t pid, int timeoutMs)
{
    if (pid <= 0)
        return true;
    std::erase(started_, pid);
    // The leader is not reaped before its group is ended, so the id cannot be reused.
    kill(-pid, SIGTERM);
    // Ended also holds for a zombie, so the wait can succeed although nothing has reaped the
    // leader yet.
    const bool ended = WaitFor([&] { return Ended(pid); }, timeoutMs, 20);
    // Sent even when the leader ended in time, for members of its group that ignored SIGTERM. The
    // unreaped leader still holds the id.
    kill(-pid, SIGKILL);
    int status = 0;
    // A signal to the test may interrupt waitpid; giving up then would leave the zombie behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended;
}

// Reads both outputs to their end, then waits for the exit, all under one deadline. A helper that
// keeps a pipe open makes the call last the full timeoutMs, yet the exit status still counts if
// the program itself has ended.
int TTestDesktop::Run(const std::vector<std::string>& argv, int timeoutMs, std::string* out, std::string* err)
{
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return -1;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return -1;
    }
    const pid_t pid = Spawn(argv, outPipe[1], errPipe[1]);
    // The parent's write ends must go, or ReadAll would see no end of file and run to the
    // deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return -1;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string errText;
    // The two pipes are drained at the same time. Read one after the other, a program that fills
    // the second pipe would block while the first is still waited on.
    std::thread errReader([&] { errText = ReadAll(errPipe[0], deadline); });
    const std::string outText = ReadAll(outPipe[0], deadline);
    errReader.join();
    close(outPipe[0]);
    close(errPipe[0]);
    // What is left of the limit: with 10000 ms given and the output closed after 4000, 6000
    // remain. At 0 WaitFor still asks once, so a program that ended just in time is not taken for
    // a late one.
    const bool ended = WaitFor([&] { return Ended(pid); }, static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count())), 10);
    if (!ended)
        kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Filled in on a timeout too, with whatever had arrived by then.
    if (out)
        *out = outText;
    if (err)
        *err = errText;
    // Death by a signal gives -1 like a timeout; a program that could not be executed gives 127.
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TTestDesktop::WaitFor(const std::function<bool()>& done, int timeoutMs, int stepMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Asked before the clock is read, so a timeout of 0 still tests once and the last sleep is
        // followed by one more test. The wait may overrun by a step and the time done() itself
        // takes.
        if (done())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

std::string TTestDesktop::StartX(int width, int height, const std::vector<TMonitorRect>& monitors)
{
    if (!Installed("Xvfb"))
        return "Xvfb is not installed";
    if (!xvfb_.Start(width, height, 24))
        return "Xvfb did not start";
    env_["DISPLAY"] = xvfb_.Display();
    env_["XDG_SESSION_TYPE"] = "x11";
    env_["QT_QPA_PLATFORM"] = "xcb";
    // Set before the monitors are made; without any it stays empty, which stands for a screen of
    // one monitor.
    shown_ = monitors;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const TMonitorRect& m = monitors[i];
        // About 96 dpi, so no desktop scales its drawing.
        const std::string geometry = std::to_string(m.Width) + "/" + std::to_string(m.Width * 254 / 960) + "x" +
                                     std::to_string(m.Height) + "/" + std::to_string(m.Height * 254 / 960) + "+" +
                                     std::to_string(m.X) + "+" + std::to_string(m.Y);
        // The first monitor takes Xvfb's output, named "screen"; the others are made without an
        // output.
        if (Run({"xrandr", "--setmonitor", "monitor" + std::to_string(i + 1), geometry, i == 0 ? "screen" : "none"},
                10000) != 0)
            return "xrandr --setmonitor failed (x11-xserver-utils missing?)";
    }
    return {};
}

std::string TTestDesktop::StartXorg(const std::vector<TMonitorRect>& outputs, std::size_t connected)
{
    if (!Installed("Xorg") || access("/usr/lib/xorg/modules/drivers/dummy_drv.so", F_OK) != 0)
        return "Xorg or its dummy driver is not installed (scripts/packages.txt)";
    // Only root may hand Xorg a configuration file of its own by an absolute path.
    if (getuid() != 0)
        return "Xorg with a configuration of the test's own needs root";
    int width = 0, height = 0;
    // The box around all outputs, also those not yet on, becomes the virtual size, so PlugOutput
    // has room later. 1920 x 1080 at 0,0 and 1280 x 1024 at 1920,0 need 3200 x 1080.
    for (const TMonitorRect& m : outputs) {
        width = std::max(width, m.X + m.Width);
        height = std::max(height, m.Y + m.Height);
    }
    std::string modelines;
    std::vector<std::pair<int, int>> sizes;
    // Outputs of the same size share one modeline.
    for (const TMonitorRect& m : outputs)
        if (std::find(sizes.begin(), sizes.end(), std::pair{m.Width, m.Height}) == sizes.end()) {
            sizes.emplace_back(m.Width, m.Height);
            modelines += "  " + DummyModeline(m.Width, m.Height) + "\n";
        }
    const std::string config = Root() + "/xorg.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Xorg starts. The wide sync ranges let through the low-refresh modes of DummyModeline, which
    // a narrower monitor section would reject.
    std::ofstream(config) << "Section \"ServerFlags\"\n"
                             "  Option \"AutoAddDevices\" \"false\"\n"
                             "  Option \"AutoAddGPU\" \"false\"\n"
                             "  Option \"DontVTSwitch\" \"true\"\n"
                             "EndSection\n"
                             "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n"
                             "  VideoRam 131072\nEndSection\n"
                             "Section \"Monitor\"\n  Identifier \"monitor\"\n"
                             "  HorizSync 5.0-1000.0\n  VertRefresh 5.0-200.0\n"
                          << modelines << "EndSection\n"
                             "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n"
                             "  Monitor \"monitor\"\n  DefaultDepth 24\n  SubSection \"Display\"\n"
                             "    Depth 24\n    Virtual "
                          << width << " " << height << "\n  EndSubSection\nEndSection\n";
    // -displayfd: the server picks a free display and writes its number there.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return "no pipe for Xorg";
    const int log = open((Root() + "/xorg-output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Spawn rather than Start, because the server has to inherit the pipe's write end under the
    // number given after -displayfd. Its pid is not in logs_, so LogTail gives "" for it.
    const pid_t xorg = Spawn({"Xorg", "-displayfd", std::to_string(fds[1]), "-config", config, "-logfile",
                              Root() + "/xorg.log", "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts"},
                             log, log, fds[1]);
    if (log >= 0)
        close(log);
    // With the parent's copy closed, a server that dies early causes end of file and the loop
    // below stops at once instead of waiting 20 seconds.
    close(fds[1]);
    if (xorg < 0) {
        close(fds[0]);
        return "Xorg did not start";
    }
    started_.insert(started_.begin(), xorg);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        // The display number ends with a newline: "5\n" gives ":5" for DISPLAY.
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return "Xorg with the dummy driver did not come up (see its log)";
    env_["DISPLAY"] = ":" + number;
    env_["XDG_SESSION_TYPE"] = "x11";
    env_["QT_QPA_PLATFORM"] = "xcb";
    outputs_ = outputs;
    // connected defaults to SIZE_MAX, so it is cut to the number of outputs before it becomes an
    // iterator offset.
    shown_.assign(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(std::min(connected, outputs.size())));
    // One xrandr call for all outputs that start on, so the layout changes in a single step.
    std::vector<std::string> layout = {"xrandr"};
    for (std::size_t i = 0; i < outputs.size() && i < connected; ++i) {
        if (auto why = OutputLayout(i, layout); !why.empty())
            return why;
        if (i == 0)
            layout.push_back("--primary");
    }
    if (Run(layout, 10000) != 0)
        return "xrandr could not lay out the dummy outputs";
    return OutputsConnected(std::min(connected, outputs.size()));
}

std::string TTestDesktop::OutputLayout(std::size_t index, std::vector<std::string>& layout)
{
    // The driver offers outputs DUMMY0...; the ones past the first have no modes yet.
    const TMonitorRect& m = outputs_[index];
    const std::string output = "DUMMY" + std::to_string(index);
    // Must match the name DummyModeline puts in quotes, since xrandr finds the mode by it.
    const std::string mode = std::to_string(m.Width) + "x" + std::to_string(m.Height);
    if (index > 0 && Run({"xrandr", "--addmode", output, mode}, 10000) != 0)
        return "xrandr --addmode failed";
    // Reached only after the mode was accepted, so a failure leaves layout as it was.
    layout.insert(layout.end(),
                  {"--output", output, "--mode", mode, "--pos", std::to_string(m.X) + "x" + std::to_string(m.Y)});
    return {};
}

namespace {

// A mode's timing: the blanking of the usual 640 x 480 mode, any other size with
// blanking of its own at a low refresh, which the dummy driver's clock allows at
// every size.
struct TTiming {
    double ClockMHz;
    // The same totals as H[2] and V[2], kept apart for the refresh calculation.
    int HTotal, VTotal;
    int H[3], V[3];  // sync start, sync end, total
};

TTiming TimingOf(int w, int h)
{
    if (w == 640 && h == 480)
        return {25.175, 800, 525, {656, 752, 800}, {490, 492, 525}};
    // Clock = total pixels per frame x 20 Hz. 1920 x 1080 has totals 2080 and 1110, so 46.176 MHz,
    // with sync at 1936 to 2032 and 1083 to 1086. The product is formed in int before the division
    // by 1e6.
    const int ht = w + 160, vt = h + 30;
    return {ht * vt * 20 / 1e6, ht, vt, {w + 16, w + 112, ht}, {h + 3, h + 6, vt}};
}

}  // namespace

std::string DummyModeline(int w, int h)
{
    const TTiming t = TimingOf(w, h);
    char line[200];
    // For 1920 x 1080: Modeline "1920x1080" 46.176 1920 1936 2032 2080 1080 1083 1086 1110.
    std::snprintf(line, sizeof line, "Modeline \"%dx%d\" %.3f %d %d %d %d %d %d %d %d", w, h, t.ClockMHz, w, t.H[0],
                  t.H[1], t.H[2], h, t.V[0], t.V[1], t.V[2]);
    return line;
}

double DummyRefresh(int w, int h)
{
    const TTiming t = TimingOf(w, h);
    // Clock over total pixels: 25.175 MHz / (800 x 525) is about 59.94 Hz for 640 x 480; the other
    // sizes come to 20 Hz.
    return t.ClockMHz * 1e6 / (static_cast<double>(t.HTotal) * t.VTotal);
}

std::string TTestDesktop::OutputsConnected(std::size_t count)
{
    // The driver reports the new outputs connected only once they are probed again, as
    // a real server does after a hot-plug; until then toolkits see one monitor.
    std::string listing;
    // --query is itself the probe that makes the server look at its outputs again, so this call
    // has an effect besides the listing.
    if (Run({"xrandr", "--query"}, 10000, &listing) != 0)
        return "xrandr --query failed";
    // The space before "connected" matters: "DUMMY1 connected" is found neither in "DUMMY1
    // disconnected" nor in "DUMMY10 connected".
    for (std::size_t i = 0; i < count; ++i)
        if (listing.find("DUMMY" + std::to_string(i) + " connected") == std::string::npos)
            return "the dummy output DUMMY" + std::to_string(i) + " did not connect";
    return {};
}

std::string TTestDesktop::PlugOutput(std::size_t index)
{
    // outputs_ is filled by StartXorg alone, so after any other start each index is refused here.
    if (index >= outputs_.size())
        return "no such dummy output";
    std::vector<std::string> layout = {"xrandr"};
    if (auto why = OutputLayout(index, layout); !why.empty())
        return why;
    // The screen grows to hold it, as far as the driver's virtual size allows.
    if (Run(layout, 10000) != 0)
        return "xrandr could not turn the dummy output on";
    shown_.push_back(outputs_[index]);
    // Checks the lower-numbered outputs along with the new one.
    return OutputsConnected(index + 1);
}

std::string TTestDesktop::StartBus(const char* variable, const std::string& socket)
{
    if (!Installed("dbus-daemon"))
        return "dbus-daemon is not installed";
    const std::string path = Root() + "/run/" + socket;
    // --nofork keeps the daemon under the pid Start recorded, so Stop can end it. Both buses use
    // the session configuration, the one standing in for the system bus too.
    if (Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + path}) < 0)
        return "dbus-daemon did not start";
    // Start succeeds even when the program then fails to run, so the socket's appearance is the
    // real sign of a working bus.
    if (!WaitFor([&] { return access(path.c_str(), F_OK) == 0; }, 10000))
        return "dbus-daemon did not open its socket";
    env_[variable] = "unix:path=" + path;
    return {};
}

std::string TTestDesktop::StartSessionBus() { return StartBus("DBUS_SESSION_BUS_ADDRESS", "bus"); }

std::string TTestDesktop::StartSystemBus() { return StartBus("DBUS_SYSTEM_BUS_ADDRESS", "system_bus"); }

std::string TTestDesktop::StartSway(const std::vector<TMonitorRect>& outputs, const std::string& configLines)
{
    if (!Installed("sway"))
        return "sway is not installed";
    if (getuid() == 0 && !Installed("unshare"))
        return "sway refuses root and unshare is missing";
    fs::create_directories(ConfigHome() + "/sway");
    std::ofstream config(ConfigHome() + "/sway/config");
    for (std::size_t i = 0; i < outputs.size(); ++i)
        config << "output HEADLESS-" << i + 1 << " resolution " << outputs[i].Width << "x" << outputs[i].Height
               << " position " << outputs[i].X << " " << outputs[i].Y << "\n";
    config << configLines;
    // Closed by hand, because the stream lives to the end of the function and sway must find the
    // whole file.
    config.close();
    shown_ = outputs;
    // Read by wlroots: outputs without hardware, no input devices needed, drawing in software.
    env_["WLR_BACKENDS"] = "headless";
    env_["WLR_HEADLESS_OUTPUTS"] = std::to_string(outputs.size());
    env_["WLR_LIBINPUT_NO_DEVICES"] = "1";
    env_["WLR_RENDERER"] = "pixman";
    env_["XDG_SESSION_TYPE"] = "wayland";
    env_["QT_QPA_PLATFORM"] = "wayland";
    // On for this one Start; programs started later run without the namespace.
    userNamespace_ = getuid() == 0;
    const pid_t sway = Start({"sway", "-c", ConfigHome() + "/sway/config"});
    userNamespace_ = false;
    if (sway < 0)
        return "sway did not start";
    const std::string run = Root() + "/run";
    std::string socket, ipc;
    // Ends early when sway dies. The result is not used: the two names tell whether it came up.
    WaitFor(
        [&] {
            // The compositor keeps a lock file beside its socket, such as wayland-1.lock, which no
            // client can connect to.
            socket = FirstMatch(run, "wayland-", ".lock");
            ipc = FirstMatch(run, "sway-ipc.");
            return (!socket.empty() && !ipc.empty()) || !Running(sway);
        },
        15000);
    if (socket.empty() || ipc.empty())
        return "headless sway did not come up";
    // Clients look this name up in XDG_RUNTIME_DIR, while SWAYSOCK needs the full path. From here
    // on Wayland() is true and Capture uses its command.
    env_["WAYLAND_DISPLAY"] = socket;
    env_["SWAYSOCK"] = run + "/" + ipc;
    // Outputs exist once sway answers for them.
    if (!WaitFor([&] {
            // swaymsg finds sway through the SWAYSOCK just set. Looking for the highest name is
            // enough: with two outputs, HEADLESS-2.
            std::string listing;
            return Run({"swaymsg", "-t", "get_outputs"}, 5000, &listing) == 0 &&
                   listing.find("HEADLESS-" + std::to_string(outputs.size())) != std::string::npos;
        },
                 15000))
        return "headless sway made no outputs";
    return {};
}

// For a compositor run through Start. It looks once without waiting, so a caller has to poll it
// until the socket exists.
bool TTestDesktop::UseWaylandSocket()
{
    const std::string socket = FirstMatch(Root() + "/run", "wayland-", ".lock");
    if (socket.empty())
        return false;
    env_["WAYLAND_DISPLAY"] = socket;
    return true;
}

void TTestDesktop::EndLeftovers()
{
    const std::string marker = "XDG_RUNTIME_DIR=" + Root() + "/run";
    // The first round asks with SIGTERM; the second scans /proc afresh and kills what is left,
    // including processes that appeared in between.
    for (int round = 0; round < 2; ++round) {
        std::vector<pid_t> found;
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        while (const dirent* entry = readdir(proc)) {
            // Entries that are not processes, such as "meminfo", become 0 and are skipped.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0 || pid == getpid())
                continue;
            // An environ that may not be read gives empty text, so that process is passed over.
            std::ifstream environFile("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(environFile)), std::istreambuf_iterator<char>());
            std::size_t at = 0;
            while ((at = text.find(marker, at)) != std::string::npos) {
                const std::size_t end = at + marker.size();
                // Entries are separated by zero bytes and the marker must fill a whole one: a
                // runtime folder ending in "/run2" or a variable whose name merely ends in
                // XDG_RUNTIME_DIR does not match.
                if ((at == 0 || text[at - 1] == '\0') && (end == text.size() || text[end] == '\0')) {
                    found.push_back(pid);
                    break;
                }
                at = end;
            }
        }
        closedir(proc);
        if (found.empty())
            return;
        for (pid_t pid : found)
            kill(pid, round == 0 ? SIGTERM : SIGKILL);
        // Leftovers are often not children of the test, so waitpid cannot be used and their end is
        // read from /proc.
        WaitFor([&] {
            for (pid_t pid : found)
                if (!Ended(pid))
                    return false;
            return true;
        },
                2000, 20);
    }
}

TScreenShot TTestDesktop::Capture()
{
    TScreenShot shot;
    if (Wayland()) {
        std::string ppm;
        if (Run(capture_, 30000, &ppm) != 0)
            return shot;
        // P6, width, height, maxval, one white-space byte, then RGB triples.
        std::istringstream header(ppm);
        std::string magic;
        int width = 0, height = 0, maxval = 0;
        header >> magic >> width >> height >> maxval;
        // After "P6\n1920 1080\n255" the position is 16, so the pixels start at 17. A header that
        // does not parse, for instance one with a comment line, leaves maxval at 0 and is refused
        // below.
        const auto start = static_cast<std::size_t>(header.tellg()) + 1;
        if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0 ||
            ppm.size() < start + 3ULL * width * height)
            return shot;
        shot.Width = width;
        shot.Height = height;
        shot.Pixels.resize(static_cast<std::size_t>(width) * height);
        // Unsigned, since a signed char of 0xFF would spread its sign over the other colours. The
        // bytes FF 80 00 become 0xFF8000.
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start);
        for (auto& pixel : shot.Pixels) {
            pixel = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            p += 3;
        }
        return shot;
    }
    ::Display* dpy = XOpenDisplay(Display().c_str());
    if (!dpy)
        return shot;
    const int screen = DefaultScreen(dpy);
    const int width = DisplayWidth(dpy, screen);
    const int height = DisplayHeight(dpy, screen);
    // The root window's image holds what every window on it draws.
    XImage* image = XGetImage(dpy, RootWindow(dpy, screen), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image) {
        shot.Width = width;
        shot.Height = height;
        shot.Pixels.resize(static_cast<std::size_t>(width) * height);
        // XGetPixel copes with the image's byte order and pixel size; the mask drops bits above
        // the 24 of colour, so both branches give the same 0x00RRGGBB form.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shot.Pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(dpy);
    return shot;
}

}  // namespace minateru
