// SPDX-License-Identifier: GPL-2.0-or-later
// Drives from the mount table, the drive of a path, and the folder kept per drive.
#include "platform/files/drives.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/files/files.h"

namespace minateru {

namespace {

// The mount table writes blanks, tabs, newlines and backslashes as octal escapes.
std::string UnescapeMountField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape is a backslash and three octal digits, the first at most 3 so that the value
        // fits a byte: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. Any other backslash, such as
        // one too near the end, is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() &&
            field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// True when folder lies strictly below base.
bool IsBelow(std::string_view folder, std::string_view base)
{
    // The size test comes first, so the index is in range; it also leaves out base itself. The "/"
    // test keeps "/media/usb2" from counting as below "/media/usb".
    return folder.size() > base.size() + 1 && StartsWith(folder, base) && folder[base.size()] == '/';
}

std::string UserName()
{
    // The account of the real user id decides; USER is asked only when that id has no entry. An
    // empty result makes ParseDriveRoots pass over /run/media.
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::vector<std::string>& DriveOverride()
{
    // Shared by OverrideSystemDrives and SystemDrives; an empty list means that the mount table
    // decides.
    static std::vector<std::string> gDriveRoots;
    return gDriveRoots;
}

}  // namespace

std::vector<std::string> ParseDriveRoots(std::string_view mounts, std::string_view user)
{
    std::vector<std::string> drives{"/"};
    const std::string runMedia = "/run/media/" + std::string(user);
    std::size_t line = 0;
    while (line < mounts.size()) {
        std::size_t end = mounts.find('\n', line);
        if (end == std::string_view::npos)
            end = mounts.size();
        const std::string_view text = mounts.substr(line, end - line);
        line = end + 1;
        const std::size_t a = text.find(' ');
        if (a == std::string_view::npos)
            continue;
        std::size_t b = text.find(' ', a + 1);
        if (b == std::string_view::npos)
            b = text.size();
        // The mount point is the line's second field. It is unescaped only after the split, as a
        // blank inside it would otherwise end the field early.
        const std::string point = UnescapeMountField(text.substr(a + 1, b - a - 1));
        const bool volume = IsBelow(point, "/media") || (!user.empty() && IsBelow(point, runMedia)) ||
                            IsBelow(point, "/mnt");
        // A point that is mounted over has several lines in the table; the first one sets its
        // place in the list.
        if (volume && std::find(drives.begin(), drives.end(), point) == drives.end())
            drives.push_back(point);
    }
    return drives;
}

void OverrideSystemDrives(std::vector<std::string> roots)
{
    DriveOverride() = std::move(roots);
}

std::vector<std::string> SystemDrives()
{
    if (!DriveOverride().empty())
        return DriveOverride();
    std::string mounts;
    // A failed read leaves the text empty, and "/" is then the only drive.
    ReadWholeFile("/proc/self/mounts", mounts);
    return ParseDriveRoots(mounts, UserName());
}

std::string DriveOf(std::string_view path, const std::vector<std::string>& drives)
{
    // Only a longer root replaces the best so far: with "/" and "/media/usb", the path
    // "/media/usb/pics" gives "/media/usb", whatever the order of the list.
    std::string best = "/";
    for (const std::string& drive : drives)
        if (drive.size() > best.size() && (path == drive || IsBelow(path, drive)))
            best = drive;
    return best;
}

std::string TDriveFolders::FolderOf(const std::string& drive) const
{
    const auto it = folders_.find(drive);
    return it == folders_.end() ? drive : it->second;
}

void TDriveFolders::Keep(const std::string& drive, const std::string& folder)
{
    folders_[drive] = folder;
}

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    // Linux can report a folder outside the process's root with "(unreachable)" in front, so a
    // text that does not begin with "/" is not taken as a path.
    if (getcwd(buffer, sizeof buffer) && buffer[0] == '/')
        return buffer;
    return "/";
}

TDriveFolders& ProcessDriveFolders()
{
    static TDriveFolders gDriveFolders = [] {
        TDriveFolders kept;
        const std::string start = CurrentDirectory();
        kept.Keep(DriveOf(start, SystemDrives()), start);
        return kept;
    }();
    return gDriveFolders;
}

bool EnterFolder(const std::string& folder)
{
    // Fetched before chdir: the first call records the working directory as the starting folder,
    // and after chdir that would already be the new one.
    TDriveFolders& kept = ProcessDriveFolders();
    if (folder.empty() || chdir(folder.c_str()) != 0)
        return false;
    kept.Keep(DriveOf(folder, SystemDrives()), folder);
    return true;
}

}  // namespace minateru
