// Files and folders: the file test, the folder test, and files written atomically.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace minateru {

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

// The whole file, or false with errno set: EISDIR for a folder, EINVAL for what
// is not a regular file (a FIFO, a device), which is never waited on.
bool ReadWholeFile(const std::string& path, std::string& data);

// A file replaced only when all of its new content is on disk: the content goes to
// a temporary file in the same folder, which is renamed over the target on Commit.
// Until then, and on every failure, the old file stays as it was.
class TAtomicFile {
public:
    TAtomicFile() = default;
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Fails (errno set) when the target is a folder or read-only, or its folder
    // cannot take a new file. A symbolic link is followed, so the link stays.
    bool Open(const std::string& path);
    bool Write(const void* data, std::size_t size);
    // Writes at a place of the file, in any order, and starts putting those bytes on
    // disk at once, so that the commit's sync has less left to wait for.
    bool WriteAt(std::size_t offset, const void* data, std::size_t size);
    // Flushes, keeps the old file's mode, renames over the target and syncs the folder.
    bool Commit();
    // Removes the temporary file; the target is untouched.
    void Discard();

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int mode_ = 0;
};

// Writes data to path with TAtomicFile; false with errno set on any failure.
bool SaveFileAtomically(const std::string& path, std::string_view data);

}  // namespace minateru
