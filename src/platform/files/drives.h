// SPDX-License-Identifier: GPL-2.0-or-later
// Drives on Linux: "/" and every mounted volume under /media, /run/media/USER and /mnt,
// a path's drive being the longest drive root that holds it, and a folder kept per drive.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

// The drive roots that a mount table (the text of /proc/self/mounts) gives for user:
// "/" first, then the volumes in the order mounted, each once.
std::vector<std::string> ParseDriveRoots(std::string_view mounts, std::string_view user);

// The drives of the running system, read from /proc/self/mounts at each call.
std::vector<std::string> SystemDrives();

// Makes SystemDrives give roots instead, until called with an empty list. Tests
// use it, as they cannot mount a volume of their own.
void OverrideSystemDrives(std::vector<std::string> roots);

// The longest root of drives that holds the absolute path; "/" when none does.
std::string DriveOf(std::string_view path, const std::vector<std::string>& drives);

// The last folder entered on each drive, as the system keeps a current folder per drive.
class TDriveFolders {
public:
    // The folder kept for drive: its root until a folder on it was entered.
    std::string FolderOf(const std::string& drive) const;
    void Keep(const std::string& drive, const std::string& folder);

private:
    std::map<std::string, std::string> folders_;
};

// The process's kept folders, first filled with the working directory it started in.
TDriveFolders& ProcessDriveFolders();

// The process's working directory, or "/" when it has none any more.
std::string CurrentDirectory();

// Makes folder the working directory and keeps it as its drive's folder; false
// (nothing changed) when the folder cannot be entered.
bool EnterFolder(const std::string& folder);

}  // namespace minateru
