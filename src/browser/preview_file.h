// SPDX-License-Identifier: GPL-2.0-or-later
// The preview's reading of the selected file: the bytes and, from the same open, what
// tells whether they can have changed since the picture was loaded from them.
#pragma once

#include <cstdint>
#include <string>

namespace minateru {

// The file as the system names it and last changed it: the same stamp after a read
// means the same bytes, without comparing them. A rewrite, a touch, a chmod or a
// rename changes it.
struct TFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds, status change
    bool operator==(const TFileStamp&) const = default;
};

class TPreviewFile {
public:
    TPreviewFile() = default;
    ~TPreviewFile();
    TPreviewFile(const TPreviewFile&) = delete;
    TPreviewFile& operator=(const TPreviewFile&) = delete;

    // Opens a regular file (a FIFO or device is refused, never waited on); false
    // when it cannot be opened.
    bool Open(const std::string& path);
    const TFileStamp& Stamp() const { return stamp_; }
    // The whole file; false on a read error.
    bool ReadAll(std::string& data);
    // Reads the whole file without keeping it, as a load would; false on a read error.
    bool ReadThrough();

private:
    template <class Sink>
    bool ReadChunks(char* buffer, std::size_t size, Sink&& sink);

    int fd_ = -1;
    TFileStamp stamp_;
};

}  // namespace minateru
