// SPDX-License-Identifier: GPL-2.0-or-later
// xdg-open started in a grandchild, so that it is never left a zombie of ours.
#include "platform/process/shell_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace minateru {

bool ShellOpen(const std::string& target)
{
    if (target.empty())
        return false;
    // xdg-open knows no "--": a name that begins with "-" would be read as an option.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        const char* argv[] = {"xdg-open", argument.c_str(), nullptr};
        execvp(argv[0], const_cast<char* const*>(argv));
        const int error = errno;
        (void)!write(status[1], &error, sizeof error);
        _exit(127);
    }
    close(status[1]);
    int childStatus = 0;
    while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; an exec error arrives as its errno.
    int error = 0;
    ssize_t got;
    while ((got = read(status[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(status[0]);
    return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && got == 0;
}

}  // namespace minateru
