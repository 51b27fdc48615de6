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

int RunProcess(const std::vector<std::string>& argv, int timeoutMs, std::string* output)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    int pipeFds[2] = {-1, -1};
    if (output) {
        output->clear();
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return -1;
    }
    TSpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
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
    if (output)
        close(pipeFds[1]);
    if (spawned != 0) {
        if (output)
            close(pipeFds[0]);
        return -1;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int readFd = output ? pipeFds[0] : -1;
    int status = 0;
    bool exited = false;
    while (!exited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (readFd >= 0) {
            pollfd p{readFd, POLLIN, 0};
            const int wait = static_cast<int>(std::min<long long>(left.count(), 50));
            if (poll(&p, 1, wait) > 0) {
                char buffer[4096];
                const ssize_t n = read(readFd, buffer, sizeof buffer);
                if (n > 0 && output->size() < kMaxOutput)
                    output->append(buffer, static_cast<std::size_t>(n));
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                    close(readFd);
                    readFd = -1;
                }
            }
        } else {
            usleep(static_cast<useconds_t>(std::min<long long>(left.count(), 10) * 1000));
        }
        const pid_t done = waitpid(pid, &status, WNOHANG);
        exited = done == pid || (done < 0 && errno != EINTR);
    }
    if (readFd >= 0) {
        // What the tool wrote just before it ended is still in the pipe.
        fcntl(readFd, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t n;
        while ((n = read(readFd, buffer, sizeof buffer)) > 0)
            if (output->size() < kMaxOutput)
                output->append(buffer, static_cast<std::size_t>(n));
        close(readFd);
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
