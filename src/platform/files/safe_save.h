// SPDX-License-Identifier: GPL-2.0-or-later
// Saving a file so that a crash or a full disk never leaves it part-written where
// that can be helped, and never writes through a path the kernel would not open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace minateru {

// A file saved whole. Over a regular file with one link in a folder the process can
// write (or where nothing is yet), the content goes to a temporary file beside it,
// renamed over the target on Commit with the old file's mode and owner, so the old
// file stays until then. Anything else (a symbolic link's target, a hard link, a
// FIFO or a device, a file in a folder that takes no new files, one whose owner
// cannot be kept) is written in place. In a folder every user shares, a link or a
// file another user left is refused (see shared_folder.h), whatever the kernel's
// own protections are set to.
class TSafeFile {
public:
    TSafeFile() = default;
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Fails (errno set) for a folder, a read-only file (no owner write bit, or not
    // writable by the process), a FIFO without a reader, a folder that cannot take
    // the file, or what the shared-folder rule refuses (EACCES). sizeHint, when
    // known, lets an in-place write reserve the space first, so that a full disk is
    // found before the old content is touched.
    bool Open(const std::string& path, uint64_t sizeHint = 0);
    // Opens only where the content goes to a temporary file that replaces the target,
    // so nothing is touched before Commit; elsewhere it fails (EPERM) without having
    // opened anything.
    bool OpenToReplace(const std::string& path);
    // A FIFO or device that takes nothing for a second is given up (ETIMEDOUT).
    bool Write(const void* data, std::size_t size);
    // Writes at a place of the temporary file, in any order, and starts putting those
    // bytes on disk at once, so that the commit's sync has less left to wait for.
    // Only after OpenToReplace.
    bool WriteAt(uint64_t offset, const void* data, std::size_t size);
    // Flushes; renames over the target, or cuts the file written in place to its new
    // length. False with errno set; a temporary file is then removed.
    bool Commit();
    // Removes the temporary file. A file written in place keeps what was written.
    void Discard();

private:
    bool OpenWith(const std::string& path, uint64_t sizeHint, bool inPlaceAllowed);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool inPlace_ = false;
    bool regular_ = false;
    uint64_t written_ = 0;
};

// Writes data to path with TSafeFile; false with errno set on any failure.
bool SaveFileSafely(const std::string& path, std::string_view data);

// The mark in the names of the program's temporary files: "." + name + mark + 6 characters.
inline constexpr std::string_view kTempFileMark = ".minateru-save-";

}  // namespace minateru
