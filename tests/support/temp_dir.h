// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

namespace minateru {

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // The folder, without a trailing "/".
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes data to name (folders must exist) and returns its full path.
    std::string Write(const std::string& name, const std::string& data) const;
    // Makes the folder name (and its parents) and returns its full path.
    std::string MakeDir(const std::string& name) const;

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// The names of the entries of folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// The folder of files kept in tests/data/.
std::string TestDataDir();

}  // namespace minateru
