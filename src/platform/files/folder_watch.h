// SPDX-License-Identifier: GPL-2.0-or-later
// Change notification on one folder, as the shell's folder-change notification: the
// entries made, removed and renamed in it (on inotify), not those of its subfolders.
#pragma once

#include "platform/files/dir_scan.h"

#include <string>
#include <vector>

namespace minateru {

struct TFolderChanges {
    // More happened than the system could tell: any entry may have changed.
    bool overflow = false;
    // The folder itself was removed or renamed.
    bool folderGone = false;
    // The visible entries made, removed or renamed, each time it happened.
    std::vector<TDirEntry> entries;
};

class TFolderWatch {
public:
    TFolderWatch();
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Readable while changes are pending; -1 before the first watch, or when the
    // system gives no notification.
    int Handle() const { return fd_; }
    // Watches folder in place of the one before (the empty text: none); false when
    // it cannot be watched.
    bool Watch(const std::string& folder);
    // The changes pending for the folder watched, without waiting.
    TFolderChanges TakeChanges();

private:
    int fd_ = -1;
    int watch_ = -1;
};

}  // namespace minateru
