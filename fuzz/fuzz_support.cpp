// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz targets' shared set-up: the offscreen Qt application and the scratch
// folder, both made on first use so each target pays only for what it needs.
#include "fuzz_support.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>


void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Intentionally never deleted: libFuzzer ends the process from its own frames.
    new QGuiApplication(argc, argv);
}

namespace {
std::string MakeScratch()
{
    std::string base = std::filesystem::temp_directory_path().string() + "/minateru-fuzz-XXXXXX";
    if (!mkdtemp(base.data()))
        std::abort();
    static std::string path = base;
    std::atexit([] { std::filesystem::remove_all(path); });
    return base;
}
}  // namespace

const std::string& ScratchFolder()
{
    static const std::string folder = MakeScratch();
    return folder;
}

void WriteScratchFile(const std::string& path, std::string_view data)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0)
            std::abort();
        done += std::size_t(n);
    }
    close(fd);
}
