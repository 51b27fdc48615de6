// SPDX-License-Identifier: GPL-2.0-or-later
// inotify on the one folder shown: one watch, non-blocking reads, events of a
// folder watched before dropped by their watch descriptor.
#include "platform/files/folder_watch.h"

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace minateru {

namespace {
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;
}  // namespace

TFolderWatch::TFolderWatch() = default;

TFolderWatch::~TFolderWatch()
{
    if (fd_ >= 0)
        close(fd_);
}

bool TFolderWatch::Watch(const std::string& folder)
{
    // Opened at the first watch: a list that never shows a folder holds none.
    if (fd_ < 0 && !folder.empty())
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return false;
    if (watch_ >= 0)
        inotify_rm_watch(fd_, watch_);
    watch_ = -1;
    if (folder.empty())
        return true;
    watch_ = inotify_add_watch(fd_, folder.c_str(), kEntryEvents | kSelfEvents | IN_ONLYDIR);
    return watch_ >= 0;
}

TFolderChanges TFolderWatch::TakeChanges()
{
    TFolderChanges changes;
    if (fd_ < 0)
        return changes;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                changes.overflow = true;
                continue;
            }
            if (event.wd != watch_ || watch_ < 0)
                continue;
            if (event.mask & (kSelfEvents | IN_IGNORED)) {
                changes.folderGone = true;
                if (event.mask & IN_IGNORED)
                    watch_ = -1;  // the system dropped it with the folder
                continue;
            }
            if (event.len == 0 || name[0] == '.' || !(event.mask & kEntryEvents))
                continue;
            changes.entries.push_back({std::string(name, strnlen(name, event.len)), (event.mask & IN_ISDIR) != 0});
        }
    }
    return changes;
}

}  // namespace minateru
