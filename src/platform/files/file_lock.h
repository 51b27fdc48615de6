// SPDX-License-Identifier: GPL-2.0-or-later
// An exclusive lock on a file that saves replace by renaming: taken on the file the
// path names once the lock is held, so that every saver waits for the one before.
#pragma once

#include <functional>
#include <string>

namespace minateru {

// How long a saver waits for another holder of a file's lock.
inline constexpr int kFileLockTimeoutMs = 10000;

// Told true when another holder makes the lock wait, and false when the wait ends,
// with the lock or without it.
using TLockWaitHook = std::function<void(bool waiting)>;

class TFileLock {
public:
    // Locks path, or its folder while no file has the name: nothing is created.
    // Waits up to timeoutMs for another holder; without a lock (a FIFO at the path,
    // a holder that does not let go) Locked() is false, and Busy() tells whether
    // another holder kept it for the whole wait.
    explicit TFileLock(const std::string& path, int timeoutMs = kFileLockTimeoutMs, const TLockWaitHook& waiting = {});
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return fd_ >= 0; }
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace minateru
