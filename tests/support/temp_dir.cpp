// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh folder for one test.
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace minateru {

// Gives a test its own folder with a unique name under TMPDIR, or under /tmp when that is unset or
// empty, and removes it when the object goes. Write and MakeDir both build their full path with
// File and return it, so a name may itself hold folders, as in "pics/b". The free functions need
// no TTempDir: they read back what a test left on disk or find its fixed data.
TTempDir::TTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/minateru-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TTempDir::~TTempDir()
{
    std::error_code ec;
    // Give back write bits that a test took away, or removal fails.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        chmod(it->path().c_str(), 0700);
    chmod(path_.c_str(), 0700);
    // The error_code form reports a failure through ec instead of throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TTempDir::Write(const std::string& name, const std::string& data) const
{
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string TTempDir::MakeDir(const std::string& name) const
{
    const std::string path = File(name);
    std::filesystem::create_directories(path);
    return path;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order, so sorting makes comparisons repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TestDataDir()
{
    const char* dir = std::getenv("MINATERU_TEST_DATA");
    return dir ? dir : "tests/data";
}

}  // namespace minateru
