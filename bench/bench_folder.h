// SPDX-License-Identifier: GPL-2.0-or-later
// The folder of the folder benches: 20 000 entries of pictures, look-alike names,
// other files, hidden files and folders, in the temporary folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

constexpr int kBenchFolderFiles = 20000;

inline std::string MakeBenchFolder()
{
    std::string path = (std::filesystem::temp_directory_path() / "minateru-bench-XXXXXX").string();
    if (!mkdtemp(path.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const char* endings[] = {".bmp", ".jpg", ".JPG", ".jpeg", "_xjpg", ".txt", ".png", ".BMP"};
    for (int i = 0; i < kBenchFolderFiles; ++i) {
        char name[64];
        if (i % 100 == 0)
            std::snprintf(name, sizeof name, "/.hidden%05d.jpg", i);
        else
            std::snprintf(name, sizeof name, "/Picture %05d%s", (i * 7919) % kBenchFolderFiles, endings[i % 8]);
        const std::string file = path + name;
        if (i % 250 == 1) {
            mkdir(file.c_str(), 0755);
            continue;
        }
        const int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            close(fd);
    }
    return path;
}
