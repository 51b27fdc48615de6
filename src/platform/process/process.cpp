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

extern char** environ;

namespace minateru {


namespace {

constexpr std::size_t kMaxOutput = 1 << 20;

class TSpawnSetup {
public:
    TSpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~TSpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

}  // namespace

int RunProcess(const std::vector<std::string>& argv, int timeoutMs, std::string* output, std::string* errors)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    // One pipe per stream asked for: [1] the tool's end, [0] ours.
    std::string* sinks[2] = {output, errors};
    int pipes[2][2] = {{-1, -1}, {-1, -1}};
    for (int i = 0; i < 2; ++i) {
        if (!sinks[i])
            continue;
        sinks[i]->clear();
        if (pipe2(pipes[i], O_CLOEXEC) != 0) {
            if (i == 1 && sinks[0]) {
                close(pipes[0][0]);
                close(pipes[0][1]);
            }
            return -1;
        }
    }
    TSpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    for (int i = 0; i < 2; ++i) {
        if (sinks[i])
            posix_spawn_file_actions_adddup2(&setup.actions, pipes[i][1], i + 1);
        else
            posix_spawn_file_actions_addopen(&setup.actions, i + 1, "/dev/null", O_WRONLY, 0);
    }
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ);
    int readFds[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        if (!sinks[i])
            continue;
        close(pipes[i][1]);
        readFds[i] = pipes[i][0];
    }
    if (spawned != 0) {
        for (int fd : readFds)
            if (fd >= 0)
                close(fd);
        return -1;
    }
    auto drain = [&](int i) {
        char buffer[4096];
        const ssize_t n = read(readFds[i], buffer, sizeof buffer);
        if (n > 0 && sinks[i]->size() < kMaxOutput)
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            close(readFds[i]);
            readFds[i] = -1;
        }
        return n > 0;
    };

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    bool exited = false;
    while (!exited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // poll passes over a closed pipe's -1.
        pollfd polled[2] = {{readFds[0], POLLIN, 0}, {readFds[1], POLLIN, 0}};
        if (readFds[0] >= 0 || readFds[1] >= 0) {
            const int wait = static_cast<int>(std::min<long long>(left.count(), 50));
            if (poll(polled, 2, wait) > 0)
                for (int i = 0; i < 2; ++i)
                    if (polled[i].revents)
                        drain(i);
        } else {
            usleep(static_cast<useconds_t>(std::min<long long>(left.count(), 10) * 1000));
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        exited = done == pid || (done < 0 && errno != EINTR);
    }
    // What the tool wrote just before it ended is still in the pipes.
    for (int i = 0; i < 2; ++i) {
        if (readFds[i] < 0)
            continue;
        fcntl(readFds[i], F_SETFL, O_NONBLOCK);
        while (readFds[i] >= 0 && drain(i)) {
        }
        if (readFds[i] >= 0)
            close(readFds[i]);
    }
    if (!exited) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace minateru
