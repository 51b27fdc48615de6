// SPDX-License-Identifier: GPL-2.0-or-later
// Files and folders on POSIX.
#include "platform/files/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A slash at 0 would leave an empty text, so "/a" gives "/" while "/a/b" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    // stat follows links, so a link that leads nowhere does not exist here, while a FIFO or a
    // device counts as a file.
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsReadOnly(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool IsWritableFolder(const std::string& folder)
{
    // Making a file in a folder takes both write and search permission. The mode is tested as well
    // because access grants root writing whatever the mode says.
    return DirectoryExists(folder) && !IsReadOnly(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

TFileReader::~TFileReader()
{
    if (fd_ >= 0)
        close(fd_);
}

bool TFileReader::Open(const std::string& path)
{
    if (fd_ >= 0)
        close(fd_);
    // Cleared before the new open, so a failure leaves the reader closed and the destructor does
    // not close the old descriptor a second time.
    fd_ = -1;
    // Non-blocking, so that opening a FIFO cannot wait for a writer; only a regular
    // file is read, as a FIFO or a device (/dev/zero) may never end.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        // Settled before close, which may set errno itself.
        const int err = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = err;
        return false;
    }
    // The flag was needed only for the opening; reads then go the ordinary way.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<uint64_t>(std::max<off_t>(st.st_size, 0));
    // Taken from the open descriptor, not the path, so the stamp belongs to the bytes read even if
    // another file is renamed over the path meanwhile.
    stamp_.device = st.st_dev;
    stamp_.inode = st.st_ino;
    stamp_.size = st.st_size;
    stamp_.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp_.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

int64_t TFileReader::ReadSome(uint64_t offset, void* data, std::size_t size) const
{
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's own position alone, which lets several threads read
        // through one reader.
        const ssize_t n = pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int64_t>(done);
}

bool TFileReader::ReadAt(uint64_t offset, void* data, std::size_t size) const
{
    // A short count and the -1 of a read error both differ from size, so one comparison covers
    // both.
    return ReadSome(offset, data, size) == static_cast<int64_t>(size);
}

bool ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    TFileReader file;
    if (!file.Open(path))
        return false;
    // Straight into the text at the size the file has now; a file that grows while
    // it is read is read on to its end.
    data.resize(static_cast<std::size_t>(file.Size()));
    std::size_t done = 0;
    char more[65536];
    for (;;) {
        // Once the first size is filled, done equals data.size() and further bytes are appended. A
        // file of 10 bytes that grows to 15 is read as 10 in place and 5 through the buffer. Files
        // under /proc report size 0 and come wholly through the buffer.
        const bool inPlace = done < data.size();
        const ssize_t n =
            inPlace ? read(file.fd_, data.data() + done, data.size() - done) : read(file.fd_, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            data.clear();
            errno = err;
            return false;
        }
        if (n == 0)
            break;
        if (!inPlace)
            data.append(more, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the unfilled rest when the file became shorter after it was opened.
    data.resize(done);
    return true;
}

}  // namespace minateru
