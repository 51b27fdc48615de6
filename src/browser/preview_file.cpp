// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the previewed file with POSIX calls: the stamp comes from fstat of the
// descriptor that is read, so it names the bytes read, not a file renamed in between.
#include "browser/preview_file.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

TPreviewFile::~TPreviewFile()
{
    if (fd_ >= 0)
        close(fd_);
}

bool TPreviewFile::Open(const std::string& path)
{
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return false;
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    stamp_.device = st.st_dev;
    stamp_.inode = st.st_ino;
    stamp_.size = st.st_size;
    stamp_.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp_.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

template <class Sink>
bool TPreviewFile::ReadChunks(char* buffer, std::size_t size, Sink&& sink)
{
    if (fd_ < 0)
        return false;
    for (;;) {
        const ssize_t n = read(fd_, buffer, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        sink(static_cast<std::size_t>(n));
    }
}

bool TPreviewFile::ReadAll(std::string& data)
{
    data.clear();
    // Read straight into place at the size the file has; a file that grows meanwhile
    // is read on in chunks.
    std::size_t used = 0;
    data.resize(stamp_.size > 0 ? static_cast<std::size_t>(stamp_.size) : 0);
    while (used < data.size()) {
        const ssize_t n = read(fd_, data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    data.resize(used);
    if (used < static_cast<std::size_t>(stamp_.size > 0 ? stamp_.size : 0))
        return true;
    char buffer[65536];
    return ReadChunks(buffer, sizeof buffer, [&](std::size_t n) { data.append(buffer, n); });
}

bool TPreviewFile::ReadThrough()
{
    std::vector<char> buffer(std::size_t(1) << 20);
    return ReadChunks(buffer.data(), buffer.size(), [](std::size_t) {});
}

}  // namespace minateru
