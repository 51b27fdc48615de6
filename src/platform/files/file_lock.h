// SPDX-License-Identifier: GPL-2.0-or-later
// An exclusive lock on a file that saves replace by renaming: taken on the file the
// path names once the lock is held, so that every saver waits for the one before.
#pragma once

#include <string>

namespace minateru {

class TFileLock {
public:
    // Locks path, or its folder while no file has the name: nothing is created.
    // Waits up to timeoutMs for another holder; without a lock (a FIFO at the path,
    // a holder that does not let go) Locked() is false and the caller goes on
    // unserialised, as it would have without locks.
    explicit TFileLock(const std::string& path, int timeoutMs = 10000);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace minateru
