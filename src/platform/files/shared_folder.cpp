// SPDX-License-Identifier: GPL-2.0-or-later
// The shared-folder rule, and a walk of a path that follows links one at a time so
// that each is checked against the folder it lies in before it is followed.
#include "platform/files/shared_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace minateru {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows

// The parts of path, last first, so that the next one is at the back.
void PushParts(std::vector<std::string>& pending, const std::string& path)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0; from < path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from)
            parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

std::string Joined(bool absolute, const std::vector<std::string>& parts)
{
    std::string path = absolute ? "/" : "";
    for (const std::string& part : parts)
        path += (path.empty() || path == "/" ? "" : "/") + part;
    return path.empty() ? "." : path;
}

enum class TLinkStep { Follow, ProcessLink, Refused };

// The target of the link here in folder, where the shared-folder rule lets it be
// followed; else Refused with errno set. links counts those of the walk, this one
// included.
TLinkStep ReadLinkSafely(const std::string& folder, const std::string& here, const struct stat& st, int links,
                         std::string& target)
{
    struct stat holder;
    if (stat(folder.c_str(), &holder) != 0)
        return TLinkStep::Refused;
    // The links of /proc name what the process holds (a pipe, a deleted file), not a
    // path to walk; nobody else can plant one there.
    struct statfs fs;
    if (statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC)
        return TLinkStep::ProcessLink;
    if (!SharedFolderAllows(holder, st) || links > kMaxLinks) {
        errno = SharedFolderAllows(holder, st) ? ELOOP : EACCES;
        return TLinkStep::Refused;
    }
    // Some file systems give a link no size.
    target.assign(std::max<std::size_t>(static_cast<std::size_t>(st.st_size), PATH_MAX) + 1, '\0');
    const ssize_t n = readlink(here.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
        errno = n < 0 ? errno : ENAMETOOLONG;
        return TLinkStep::Refused;
    }
    target.resize(static_cast<std::size_t>(n));
    return TLinkStep::Follow;
}

}  // namespace

bool SharedFolderAllows(const struct stat& folder, const struct stat& entry)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || entry.st_uid == geteuid() || entry.st_uid == folder.st_uid;
}

bool FollowLinksSafely(const std::string& path, std::string& resolved)
{
    bool absolute = path.starts_with('/');
    std::vector<std::string> done, pending;
    PushParts(pending, path);
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".")
            continue;
        // What is done holds no link, so its parent is the text's parent.
        if (part == "..") {
            if (!done.empty() && done.back() != "..")
                done.pop_back();
            else if (!absolute)
                done.push_back(part);
            continue;
        }
        const std::string folder = Joined(absolute, done);
        done.push_back(std::move(part));
        const std::string here = Joined(absolute, done);
        struct stat st;
        if (lstat(here.c_str(), &st) != 0)
            break;
        if (S_ISLNK(st.st_mode)) {
            std::string target;
            const TLinkStep step = ReadLinkSafely(folder, here, st, ++links, target);
            if (step == TLinkStep::Refused)
                return false;
            if (step == TLinkStep::ProcessLink)
                break;
            done.pop_back();
            if (target.starts_with('/')) {
                done.clear();
                absolute = true;
            }
            PushParts(pending, target);
            continue;
        }
        if (!pending.empty() && !S_ISDIR(st.st_mode))
            break;
    }
    resolved = Joined(absolute, done);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        resolved += (resolved == "/" ? "" : "/") + *it;
    return true;
}

}  // namespace minateru
