// SPDX-License-Identifier: GPL-2.0-or-later
// flock(2) on the file itself. A save renames a new file over the old one, so the
// lock is checked to be on the file the path still names, else taken again.
#include "platform/files/file_lock.h"

#include "platform/files/files.h"
#include "platform/files/shared_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace minateru {

namespace {

// The lock holds for the path while it names the locked file, or, for a folder's
// lock, while nothing has the name yet.
bool StillNamed(int fd, const std::string& path, bool folder)
{
    struct stat held, named;
    if (stat(path.c_str(), &named) != 0)
        return folder && errno == ENOENT;
    return !folder && fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

TFileLock::TFileLock(const std::string& path, int timeoutMs, const TLockWaitHook& waiting)
{
    bool waited = false;
    int waitedMs = 0;
    // No lock through a link that a save to the path would refuse to follow.
    if (std::string followed; !FollowLinksSafely(path, followed))
        return;
    while (waitedMs <= timeoutMs) {
        // Non-blocking, so that a FIFO at the path is not waited on.
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        const bool folder = fd < 0 && errno == ENOENT;
        if (folder)
            fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            break;
        struct stat st;
        if (fstat(fd, &st) != 0 || !(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) {
            close(fd);
            break;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, path, folder)) {
                fd_ = fd;
                break;
            }
            close(fd);
            continue;
        }
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            break;
        if (!waited && waiting)
            waiting(true);
        waited = true;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        waitedMs += 10;
        busy_ = waitedMs > timeoutMs;
    }
    if (waited && waiting)
        waiting(false);
}

TFileLock::~TFileLock()
{
    if (fd_ >= 0)
        close(fd_);
}

}  // namespace minateru
