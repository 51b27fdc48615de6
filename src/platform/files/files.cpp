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
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FileExists(const std::string& path)
{
    struct stat st;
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
    return DirectoryExists(folder) && !IsReadOnly(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    // Non-blocking, so that opening a FIFO cannot wait for a writer; only a regular
    // file is read, as a FIFO or a device (/dev/zero) may never end.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int err = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = err;
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Straight into the text at the size the file has now; a file that grows while
    // it is read is read on to its end.
    data.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)));
    std::size_t done = 0;
    char more[65536];
    for (;;) {
        const bool inPlace = done < data.size();
        const ssize_t n = inPlace ? read(fd, data.data() + done, data.size() - done) : read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            close(fd);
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
    data.resize(done);
    close(fd);
    return true;
}

}  // namespace minateru
