// SPDX-License-Identifier: GPL-2.0-or-later
// Outside tools through posix_spawnp in a process group of their own, so the time
// limit can take down whatever the tool started as well.
#include "platform/process/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one program and collects what it writes to stdout and stderr. RunProcess opens the pipes,
// records the child's streams, signal state and group in a TSpawnSetup and spawns. It then
// alternates between draining the pipes and asking waitpid whether the child has ended. After that
// loop the pipes are emptied without blocking, and a child still running at the deadline is killed
// with its group and reaped.
extern char** environ;

namespace minateru {

namespace {

constexpr std::size_t kMaxOutput = 1 << 20;

// One pipe per stream asked for: [1] the tool's end, [0] ours.
bool OpenPipes(std::string* const sinks[2], int pipes[2][2])
{
    for (int i = 0; i < 2; ++i) {
        if (!sinks[i])
            continue;
        sinks[i]->clear();
        if (pipe2(pipes[i], O_CLOEXEC) != 0) {
            if (i == 1 && sinks[0]) {
                close(pipes[0][0]);
                close(pipes[0][1]);
            }
            return false;
        }
    }
    return true;
}

// How the tool starts: stdin from /dev/null, each stream to its pipe or to /dev/null,
// no signal blocked and SIGPIPE, SIGINT and SIGTERM at their defaults, whatever the
// caller set, in a process group of its own.
class TSpawnSetup {
public:
    TSpawnSetup(std::string* const sinks[2], const int pipes[2][2])
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        for (int i = 0; i < 2; ++i) {
            if (sinks[i])
                posix_spawn_file_actions_adddup2(&actions, pipes[i][1], i + 1);
            else
                posix_spawn_file_actions_addopen(&actions, i + 1, "/dev/null", O_WRONLY, 0);
        }
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    // posix_spawnp's result: 0 when the tool started.
    int Spawn(const std::vector<std::string>& argv, pid_t& pid) const
    {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        return posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// Our ends of the tool's stdout and stderr, read into their sinks; an end is closed
// when its stream is done.
struct TToolOutput {
    std::string* sinks[2];
    int fds[2] = {-1, -1};

    // Takes our ends of the pipes and closes the tool's, which only the tool holds now.
    TToolOutput(std::string* const streams[2], const int pipes[2][2]) : sinks{streams[0], streams[1]}
    {
        for (int i = 0; i < 2; ++i) {
            if (!sinks[i])
                continue;
            close(pipes[i][1]);
            fds[i] = pipes[i][0];
        }
    }

    void Close()
    {
        for (int& fd : fds)
            if (fd >= 0) {
                close(fd);
                fd = -1;
            }
    }

    bool Open() const { return fds[0] >= 0 || fds[1] >= 0; }

    // True when something was read.
    bool Read(int i)
    {
        char buffer[4096];
        const ssize_t n = read(fds[i], buffer, sizeof buffer);
        if (n > 0 && sinks[i]->size() < kMaxOutput)
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            close(fds[i]);
            fds[i] = -1;
        }
        return n > 0;
    }

    // What the tool wrote just before it ended is still in the pipes.
    void ReadRest()
    {
        for (int i = 0; i < 2; ++i) {
            if (fds[i] < 0)
                continue;
            fcntl(fds[i], F_SETFL, O_NONBLOCK);
            while (fds[i] >= 0 && Read(i)) {
            }
            if (fds[i] >= 0)
                close(fds[i]);
        }
    }
};

// Reads the tool's output until it exits; false when the time ran out first.
bool WaitForExit(pid_t pid, int timeoutMs, TToolOutput& output, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // poll passes over a closed pipe's -1.
        pollfd polled[2] = {{output.fds[0], POLLIN, 0}, {output.fds[1], POLLIN, 0}};
        if (output.Open()) {
            const int wait = static_cast<int>(std::min<long long>(left.count(), 50));
            if (poll(polled, 2, wait) > 0)
                for (int i = 0; i < 2; ++i)
                    if (polled[i].revents)
                        output.Read(i);
        } else {
            usleep(static_cast<useconds_t>(std::min<long long>(left.count(), 10) * 1000));
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
    }
}

// The tool and whatever it started, ended at the time limit.
void KillGroup(pid_t pid)
{
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

int RunProcess(const std::vector<std::string>& argv, int timeoutMs, std::string* output, std::string* errors)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::string* const sinks[2] = {output, errors};
    int pipes[2][2] = {{-1, -1}, {-1, -1}};
    if (!OpenPipes(sinks, pipes))
        return -1;
    const TSpawnSetup setup(sinks, pipes);
    pid_t pid = 0;
    const int spawned = setup.Spawn(argv, pid);
    TToolOutput streams(sinks, pipes);
    if (spawned != 0) {
        streams.Close();
        return -1;
    }
    int status = 0;
    const bool exited = WaitForExit(pid, timeoutMs, streams, status);
    streams.ReadRest();
    if (!exited) {
        KillGroup(pid);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace minateru
