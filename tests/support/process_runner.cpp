// SPDX-License-Identifier: GPL-2.0-or-later
// Spawned directly; standard error goes to /dev/null so the test log stays readable.
#include "support/process_runner.h"

#include <csignal>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts child processes with an environment merged from the parent's and the caller's, and
// collects their exit codes. StartProcess returns a pid at once, for the caller to pass to
// WaitProcess; RunTool does both steps itself and gathers standard output through a pipe in
// between. Both start the child through Spawn, where -1 stands for failure.
extern char** environ;

namespace minateru {

std::map<std::string, std::string> ProcessEnvironment()
{
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Split at the first equals sign, so a value may hold more of them: "A=b=c" gives key A
        // and value "b=c". An entry without one is dropped.
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return all;
}

std::vector<std::string> EnvironmentLines(const std::map<std::string, std::string>& env)
{
    std::vector<std::string> list;
    for (const auto& [key, value] : env)
        list.push_back(key + "=" + value);
    return list;
}

// The pointers lead into the strings' own buffers, so texts must stay alive and unchanged until
// the spawn is done. The closing null ends the array for the spawn call.
std::vector<char*> ExecPointers(std::vector<std::string>& texts)
{
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

namespace {
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra)
{
    std::map<std::string, std::string> all = ProcessEnvironment();
    // Applied last, so the caller's value replaces an inherited one of the same name.
    for (const auto& [key, value] : extra)
        all[key] = value;
    return EnvironmentLines(all);
}

int Spawn(std::vector<std::string> args, const std::map<std::string, std::string>& env, int outFd,
          const std::string& workingDir)
{
    std::vector<std::string> envList = Environment(env);
    std::vector<char*> argv = ExecPointers(args), envp = ExecPointers(envList);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A negative outFd leaves the child on the parent's standard output. The copy made by dup2
    // stays open across exec, though the pipe's own descriptors are close-on-exec.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
    // The working folder is changed in the parent around the spawn: glibc 2.36 has
    // no addchdir in the file actions of every build we meet.
    std::string previous;
    if (!workingDir.empty()) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        if (chdir(workingDir.c_str()) != 0)
            return -1;
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(devNull);
    return rc == 0 ? pid : -1;
}
}  // namespace

int WaitProcess(int pid, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A child ended by a signal has no exit code and gives -1, as a timeout does.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise stay a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int StartProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                 const std::string& workingDir)
{
    return Spawn(args, env, -1, workingDir);
}

TToolResult RunTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int timeoutMs)
{
    TToolResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    const int pid = Spawn(args, env, fds[1], {});
    // While the parent held this write end, read would never report the end of output, even after
    // the child had exited.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        // Worked out anew on each pass, so timeoutMs bounds the whole reading, not each wait:
        // after 300 of 1000 ms, poll gets at most 700.
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // Reached at end of output or on timeout alike; the child then has about one more second to
    // exit before it is killed. Output read so far is kept either way.
    result.status = WaitProcess(pid, 1000);
    return result;
}

}  // namespace minateru
