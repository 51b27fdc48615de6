// SPDX-License-Identifier: GPL-2.0-or-later
// Files and folders: the folder of a path, the file test, the folder test, and reading a file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace minateru {

// The folder that holds path: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);

// True only for an existing file that is not a folder; false for the empty text.
bool FileExists(const std::string& path);

// True only for an existing folder; false for the empty text.
bool DirectoryExists(const std::string& path);

// True when the path exists and its mode has no owner write bit. Such a file is
// read-only for every user, root included.
bool IsReadOnly(const std::string& path);

// True when new files can be made in the folder: it exists, is not read-only and
// the process may write to it.
bool IsWritableFolder(const std::string& folder);

// The file as the system names it and last changed it: the same stamp means the same
// bytes, without comparing them. A rewrite, a touch, a chmod or a rename changes it.
struct TFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds, status change
    bool operator==(const TFileStamp&) const = default;
};

// A regular file opened to be read at any place, without holding it in memory.
class TFileReader {
public:
    TFileReader() = default;
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    // False with errno set, as ReadWholeFile sets it; a FIFO or a device is never
    // waited on.
    bool Open(const std::string& path);
    // The size when it was opened.
    uint64_t Size() const { return size_; }
    // The stamp of the file opened, from the descriptor that is read.
    const TFileStamp& Stamp() const { return stamp_; }
    // Exactly size bytes from offset; false on a read error or a file now shorter.
    // Callable from several threads at once, as is ReadSome.
    bool ReadAt(uint64_t offset, void* data, std::size_t size) const;
    // Up to size bytes from offset, fewer only at the file's end: the count read, 0 at
    // the end, -1 on a read error.
    int64_t ReadSome(uint64_t offset, void* data, std::size_t size) const;

private:
    friend bool ReadWholeFile(const std::string& path, std::string& data);
    int fd_ = -1;
    uint64_t size_ = 0;
    TFileStamp stamp_;
};

// The whole file, or false with errno set: EISDIR for a folder, EINVAL for what
// is not a regular file (a FIFO, a device), which is never waited on.
bool ReadWholeFile(const std::string& path, std::string& data);

}  // namespace minateru
