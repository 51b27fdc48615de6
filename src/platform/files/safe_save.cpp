// SPDX-License-Identifier: GPL-2.0-or-later
// The safe save on POSIX. The path's links are followed here, one at a time, each
// checked by the shared-folder rule; the decision then rests on lstat of what they
// lead to, and nothing opened afterwards follows a link that appeared since.
#include "platform/files/safe_save.h"

#include "platform/files/files.h"
#include "platform/files/shared_folder.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace minateru {

namespace {

// A temporary file that nobody has locked for this long is left from a killed save.
constexpr time_t kStaleSeconds = 2;

// An old file this large takes the kernel a while to free (its cached pages, its
// blocks): held open over the rename, it is freed by a close on a thread of its own,
// and the caller goes on to show the new file meanwhile.
constexpr off_t kFreeAsideBytes = off_t(16) << 20;

int HoldLargeFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kFreeAsideBytes)) {
        close(fd);
        return -1;
    }
    return fd;
}

void CloseAside(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { close(fd); }).detach();
    } catch (const std::system_error&) {
        close(fd);
    }
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." + name + mark, cut so that the six random characters still fit a name.
std::string TempPrefix(const std::string& name)
{
    const std::size_t room = NAME_MAX - 1 - kTempFileMark.size() - 6;
    return "." + name.substr(0, room) + std::string(kTempFileMark);
}

bool IsTempName(std::string_view entry, std::string_view prefix)
{
    if (entry.size() != prefix.size() + 6 || !entry.starts_with(prefix))
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// The program's own temporary files for this name that no save holds any more.
void RemoveStaleTemps(const std::string& folder, const std::string& name)
{
    const std::string prefix = TempPrefix(name);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!IsTempName(entry->d_name, prefix))
            continue;
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st, now_st;
        // A live save holds its lock until its file has its final name.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            now - st.st_mtime >= kStaleSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dirFd, entry->d_name, &now_st, AT_SYMLINK_NOFOLLOW) == 0 && now_st.st_ino == st.st_ino &&
            now_st.st_dev == st.st_dev)
            unlinkat(dirFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// A new file beside the target with an unpredictable name, locked at once.
int MakeTemp(const std::string& folder, const std::string& name, mode_t mode, std::string& temp)
{
    static const char chars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string base = (folder == "/" ? std::string("/") : folder + "/") + TempPrefix(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        temp = base;
        for (unsigned char r : random)
            temp += chars[r % 62];
        const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// A FIFO or a device written in place takes more once its reader reads on; one that
// takes nothing for this long is given up, so that no save waits on a reader.
constexpr int kStallMs = 1000;

bool WaitToWrite(int fd)
{
    pollfd ready{fd, POLLOUT, 0};
    int n;
    while ((n = poll(&ready, 1, kStallMs)) < 0 && errno == EINTR) {
    }
    if (n == 0)
        errno = ETIMEDOUT;
    return n > 0;
}

// A reader that goes away mid-write gives EPIPE, not a signal that ends the program.
ssize_t WriteToPipe(int fd, const void* data, std::size_t size)
{
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const ssize_t n = ::write(fd, data, size);
    const int err = errno;
    if (n < 0 && err == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return n;
}

bool Fail(int err)
{
    errno = err;
    return false;
}

// Closes what was opened and fails with err.
int Abandon(int fd, int err)
{
    close(fd);
    errno = err;
    return -1;
}

// The owner first: chown clears the set-id bits that chmod then puts back. False
// when the old file's owner cannot be given to the new one.
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    const bool ownerKept =
        (old.st_uid == geteuid() && old.st_gid == getegid()) || fchown(fd, old.st_uid, old.st_gid) == 0;
    return ownerKept && fchmod(fd, old.st_mode & 07777) == 0;
}

// The target itself opened for writing, or -1 with errno set. O_NONBLOCK: a FIFO
// without a reader fails at once (ENXIO) instead of waiting, and one whose reader
// stops reading is given up (see Write). What the walk left a link is one of /proc's
// (procLink), which only the kernel can follow; anything else that is a link now was
// put there since.
int OpenInPlace(const std::string& target, const std::string& folder, bool procLink, uint64_t sizeHint, bool& regular)
{
    const int fd = open(target.c_str(),
                        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (procLink ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0)
        return -1;
    struct stat opened, holder;
    if (fstat(fd, &opened) != 0 || stat(folder.c_str(), &holder) != 0)
        return Abandon(fd, errno);
    regular = S_ISREG(opened.st_mode);
    // What another user left in a shared folder is not written through; nothing
    // has been written yet.
    if ((regular && (opened.st_mode & S_IWUSR) == 0) || (!procLink && !SharedFolderAllows(holder, opened)))
        return Abandon(fd, EACCES);
    if (regular && sizeHint > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(sizeHint)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return Abandon(fd, errno);
    return fd;
}

}  // namespace

TSafeFile::~TSafeFile() { Discard(); }

bool TSafeFile::Open(const std::string& path, uint64_t sizeHint)
{
    return OpenWith(path, sizeHint, true);
}

bool TSafeFile::OpenToReplace(const std::string& path)
{
    return OpenWith(path, 0, false);
}

bool TSafeFile::OpenWith(const std::string& path, uint64_t sizeHint, bool inPlaceAllowed)
{
    Discard();
    inPlace_ = regular_ = false;
    written_ = 0;
    if (path.empty())
        return Fail(ENOENT);
    const std::string name = NameOf(path);
    if (name.empty() || name == "." || name == "..")
        return Fail(EISDIR);
    struct stat st;
    const bool linked = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    // From here on every call takes the path with its links followed and checked.
    if (!FollowLinksSafely(path, target_))
        return false;
    const std::string folder = FolderOf(target_);

    const bool exists = lstat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && S_ISDIR(st.st_mode))
        return Fail(EISDIR);
    const bool folderWritable = IsWritableFolder(folder);
    if (folderWritable)
        RemoveStaleTemps(folder, NameOf(target_));

    // A link's target is written in place, so that the link stays a link.
    if (!linked && (!exists || (S_ISREG(st.st_mode) && st.st_nlink == 1 && folderWritable))) {
        if (!exists && !folderWritable)
            return Fail(EACCES);
        if (exists && ((st.st_mode & S_IWUSR) == 0 || access(target_.c_str(), W_OK) != 0))
            return Fail(EACCES);
        // A new file gets 0666 less the umask from open(2); an old one keeps its own.
        const int fd = MakeTemp(folder, NameOf(target_), exists ? 0600 : 0666, temp_);
        if (fd < 0)
            return false;
        fd_ = fd;
        if (!exists)
            return true;
        if (TakeOwnerAndMode(fd, st))
            return true;
        // Renaming would hand someone else's file to us: write it in place instead.
        Discard();
    }
    if (!inPlaceAllowed)
        return Fail(EPERM);
    const int fd = OpenInPlace(target_, folder, exists && S_ISLNK(st.st_mode), sizeHint, regular_);
    if (fd < 0)
        return false;
    fd_ = fd;
    inPlace_ = true;
    return true;
}

bool TSafeFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return Fail(EBADF);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = inPlace_ && !regular_ ? WriteToPipe(fd_, p, size) : ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN || !WaitToWrite(fd_))
                return false;
            continue;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<uint64_t>(n);
    }
    return true;
}

bool TSafeFile::WriteAt(uint64_t offset, const void* data, std::size_t size)
{
    if (fd_ < 0 || inPlace_)
        return Fail(EBADF);
    const char* p = static_cast<const char*>(data);
    const uint64_t start = offset;
    for (std::size_t left = size; left > 0;) {
        const ssize_t n = ::pwrite(fd_, p, left, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        offset += static_cast<uint64_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    // Only a hint: the commit's fsync is what makes the bytes safe.
    sync_file_range(fd_, static_cast<off_t>(start), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
    return true;
}

bool TSafeFile::Commit()
{
    if (fd_ < 0)
        return Fail(EBADF);
    if (inPlace_) {
        const bool ok = !regular_ || (ftruncate(fd_, static_cast<off_t>(written_)) == 0 && fsync(fd_) == 0);
        const int err = errno;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return ok && closed ? true : Fail(ok ? errno : err);
    }
    // The lock stays until the file has its name, so no clean-up takes it for stale.
    const int old = HoldLargeFile(target_);
    if (fsync(fd_) != 0 || rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        if (old >= 0)
            close(old);
        Discard();
        return Fail(err);
    }
    CloseAside(old);
    temp_.clear();
    close(fd_);
    fd_ = -1;
    const int dir = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

void TSafeFile::Discard()
{
    const int err = errno;
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    errno = err;
}

bool SaveFileSafely(const std::string& path, std::string_view data)
{
    TSafeFile file;
    return file.Open(path, data.size()) && file.Write(data.data(), data.size()) && file.Commit();
}

}  // namespace minateru
