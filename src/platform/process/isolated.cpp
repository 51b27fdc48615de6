// SPDX-License-Identifier: GPL-2.0-or-later
// The child process of RunIsolated: a pipe carries the result back, and the parent
// reads it against a deadline so that neither a crash nor a hang reaches the caller.
#include "platform/process/isolated.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define MINATERU_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MINATERU_SANITIZED 1
#endif

namespace minateru {

namespace {

#if defined(MINATERU_SANITIZED)
// Sanitized code runs several times slower; a bound meant for the release program
// would refuse work that it finishes in time.
constexpr int kCpuTimeScale = 5;
#else
constexpr int kCpuTimeScale = 1;
#endif

// The child's processor-time deadline, absolute on the process clock.
timer_t gCpuTimer;
bool gCpuTimerSet = false;
timespec gCpuDeadline{};

bool WriteAll(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

timespec AddMs(timespec t, long ms)
{
    t.tv_sec += ms / 1000;
    t.tv_nsec += (ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

// SIGKILL on the process's own clock: no handler of a library can catch it.
void LimitCpuTime(int cpuMs)
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    if (timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &gCpuTimer) != 0)
        _exit(1);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &gCpuDeadline);
    gCpuDeadline = AddMs(gCpuDeadline, long(cpuMs) * kCpuTimeScale);
    const itimerspec when{{0, 0}, gCpuDeadline};
    if (timer_settime(gCpuTimer, TIMER_ABSTIME, &when, nullptr) != 0)
        _exit(1);
    gCpuTimerSet = true;
}

#if !defined(MINATERU_SANITIZED)
// The address space the process has now, from /proc/self/statm.
rlim_t CurrentAddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}
#endif

void LimitAddressSpace(std::uint64_t extra)
{
#if defined(MINATERU_SANITIZED)
    // A sanitizer reserves terabytes of shadow memory up front; any limit breaks it.
    (void)extra;
#else
    const rlimit limit{CurrentAddressSpace() + rlim_t(extra), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

[[noreturn]] void ChildMain(const std::function<void(const TIsolatedWrite&)>& work, const TIsolationLimits& limits,
                            int fd)
{
    // A crash ends the child quietly and leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, SIG_DFL);
    if (limits.cpuMs > 0)
        LimitCpuTime(limits.cpuMs);
    if (limits.extraMemory > 0)
        LimitAddressSpace(limits.extraMemory);
    // _exit everywhere: the child must run none of the parent's exit handlers.
    try {
        bool written = true;
        work([fd, &written](std::string_view data) { return written = written && WriteAll(fd, data); });
        _exit(written ? 0 : 1);
    } catch (...) {
        _exit(1);
    }
}

// What the child writes, handed to sink until the child closes its end; false when
// the child stays silent for timeoutMs, reading fails or sink refuses a piece.
bool ReadToTheEnd(int fd, int timeoutMs, const std::function<bool(std::string_view)>& sink)
{
    using Clock = std::chrono::steady_clock;
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    Clock::time_point deadline = Clock::now() + timeout;
    static thread_local char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!sink(std::string_view(buffer, std::size_t(n))))
            return false;
        deadline = Clock::now() + timeout;
    }
}

}  // namespace

void ExtendIsolatedCpuTime(int moreMs)
{
    if (!gCpuTimerSet || moreMs <= 0)
        return;
    gCpuDeadline = AddMs(gCpuDeadline, long(moreMs) * kCpuTimeScale);
    const itimerspec when{{0, 0}, gCpuDeadline};
    timer_settime(gCpuTimer, TIMER_ABSTIME, &when, nullptr);
}

bool RunIsolated(const std::function<void(const TIsolatedWrite&)>& work, const TIsolationLimits& limits,
                 const std::function<bool(std::string_view)>& sink, int* cpuMs)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        ChildMain(work, limits, fds[1]);
    }
    close(fds[1]);

    const bool failed = !ReadToTheEnd(fds[0], limits.timeoutMs, sink);
    close(fds[0]);
    if (failed)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (cpuMs) {
        const auto ms = [](const timeval& t) { return std::int64_t(t.tv_sec) * 1000 + t.tv_usec / 1000; };
        *cpuMs = int(ms(usage.ru_utime) + ms(usage.ru_stime));
    }
    return !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunIsolated(const std::function<std::string()>& work, const TIsolationLimits& limits, std::string& result)
{
    std::string data;
    const bool done = RunIsolated([&work](const TIsolatedWrite& write) {
        if (!write(work()))
            throw 0;
    }, limits, [&data](std::string_view piece) {
        data.append(piece);
        return true;
    });
    if (done)
        result = std::move(data);
    return done;
}

bool RunIsolated(const std::function<std::string()>& work, int timeoutMs, std::string& result)
{
    TIsolationLimits limits;
    limits.timeoutMs = timeoutMs;
    return RunIsolated(work, limits, result);
}

}  // namespace minateru
