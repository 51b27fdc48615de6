// SPDX-License-Identifier: GPL-2.0-or-later
// A user's own swaybg of this sway session, found through /proc and signalled
// through a pidfd, so that the process signalled is the one examined even when its
// id is used again meanwhile.
#include "backends/sway_swaybg.h"

#include "backends/log.h"
#include "backends/reasons.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace minateru {

namespace {

using TEnvironment = std::map<std::string, std::string, std::less<>>;

std::string Get(const TEnvironment& env, const std::string& name)
{
    const auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
}

// The Wayland socket a client of that environment connects to, as libwayland finds it.
std::string WaylandSocket(const TEnvironment& env)
{
    std::string display = Get(env, "WAYLAND_DISPLAY");
    if (display.empty())
        display = "wayland-0";
    if (display.starts_with('/'))
        return display;
    const std::string runtime = Get(env, "XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + display;
}

TEnvironment OwnEnvironment()
{
    TEnvironment env;
    for (const char* name : {"SWAYSOCK", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(name))
            env[name] = value;
    return env;
}

bool ReadEnvironment(const std::string& proc, TEnvironment& env)
{
    std::string text;
    if (!ReadWholeFile(proc + "/environ", text))
        return false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view entry(text.data() + start, end - start);
        if (const std::size_t equals = entry.find('='); equals != std::string_view::npos)
            env.emplace(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
        start = end + 1;
    }
    return true;
}

// A swaybg of this user drawing on the session of own, not sway's own.
bool UsersSwaybg(const std::string& proc, const TEnvironment& own)
{
    struct stat st;
    std::string comm;
    TEnvironment env;
    if (stat(proc.c_str(), &st) != 0 || st.st_uid != geteuid() || !ReadWholeFile(proc + "/comm", comm) ||
        comm != "swaybg\n" || !ReadEnvironment(proc, env) || env.count("WAYLAND_SOCKET"))
        return false;
    const std::string sway = Get(own, "SWAYSOCK");
    const std::string wayland = WaylandSocket(own);
    return (!sway.empty() && Get(env, "SWAYSOCK") == sway) || (!wayland.empty() && WaylandSocket(env) == wayland);
}

// Up to a second for the process of pidfd to end; a pidfd turns readable when it has.
bool AwaitEnd(int pidfd)
{
    pollfd p{pidfd, POLLIN, 0};
    for (;;) {
        const int n = poll(&p, 1, 1000);
        if (n >= 0)
            return n > 0;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace

std::string EndUsersSwaybg()
{
    const TEnvironment own = OwnEnvironment();
    if (Get(own, "SWAYSOCK").empty() && WaylandSocket(own).empty())
        return {};
    std::vector<pid_t> pids;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid > 0 && *end == '\0' && pid != getpid())
                pids.push_back(static_cast<pid_t>(pid));
        }
        closedir(proc);
    }
    std::string failed;
    for (const pid_t pid : pids) {
        // Opened before the process is examined: the signal then reaches that process
        // or none. Without pidfds (kernels before 5.3) none is signalled.
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if ((pidfd < 0 && errno != ENOSYS) || !UsersSwaybg("/proc/" + std::to_string(pid), own)) {
            if (pidfd >= 0)
                close(pidfd);
            continue;
        }
        const bool signalled = pidfd >= 0 && syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) == 0;
        const int signalError = errno;
        if (signalled && AwaitEnd(pidfd)) {
            qCInfo(lcBackends) << "ended the session's own swaybg" << pid << "which drew over sway's";
        } else if ((signalled || signalError != ESRCH) && failed.empty()) {
            failed = FormatText(Reason::SwaybgNotEnded, {std::to_string(pid)});
            qCInfo(lcBackends).noquote() << LogText(failed);
        }
        if (pidfd >= 0)
            close(pidfd);
    }
    return failed;
}

}  // namespace minateru
