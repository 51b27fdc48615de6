// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a folder of 20 000 files with each picture mask, against `ls -f` of the
// same folder piped to nothing; the reading should stay within 5 times the peer.
#include "bench_folder.h"
#include "bench_timing.h"
#include "platform/files/dir_scan.h"
#include "widgets/file_list_box.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace minateru;

extern char** environ;

namespace {

constexpr int kFiles = kBenchFolderFiles;
constexpr int kRuns = 21;

// Runs ls as a child process and waits for it, so the time taken includes starting the process.
// With -f, ls lists entries unsorted and includes the hidden ones.
void ListWithLs(const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection happens in the child alone; this program's own standard output still prints
    // the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"ls", "-f", folder.c_str(), nullptr};
    pid_t pid;
    // pid is set only by a successful spawn, so the wait depends on it.
    if (posix_spawnp(&pid, "ls", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is built, so it is set first, and a platform the
    // caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = MakeBenchFolder();
    // The last mask has no dot before jpg, so names ending in _xjpg fit it too.
    const char* masks[] = {"*.bmp;*.jpeg;*.jpg", "*.bmp", "*.jpeg;*jpg"};

    const double peer = MedianMs(kRuns, [&] { ListWithLs(folder); });
    std::printf("folder of %d entries; median of %d runs\n", kFiles, kRuns);
    std::printf("%-24s %8s %10s %8s\n", "reading", "entries", "ms", "ratio");
    std::printf("%-24s %8s %10.2f %8s\n", "ls -f > /dev/null", "", peer, "1.00");

    bool within = true;
    for (const char* mask : masks) {
        std::size_t entries = 0;
        const double scan = MedianMs(kRuns, [&] { entries = ScanFolder(folder, mask).size(); });
        // The whole reading of the file list: scan, entry texts, the view's model.
        TFileListBox list;
        // Folder, mask and a first reading come before the timing, which then covers Update()
        // alone.
        list.SetDirectory(folder);
        list.SetMask(mask);
        list.Items();
        const double reading = MedianMs(kRuns, [&] { list.Update(); });
        const double ratio = reading / peer;
        // Only the list's reading is judged, not the bare scan: with a peer of 10 ms, 45 ms gives
        // 4.50 and passes, 51 ms gives 5.10 and fails the whole run.
        within = within && ratio <= 5.0;
        std::printf("%-24s %8zu %10.2f %8.2f\n", (std::string(mask) + " scan").c_str(), entries, scan, scan / peer);
        std::printf("%-24s %8zu %10.2f %8.2f %s\n", (std::string(mask) + " list").c_str(), list.Items().size(), reading,
                    ratio, ratio <= 5.0 ? "ok" : "OVER");
    }
    // With an error code the removal reports failure without throwing, so the exit status still
    // tells the result.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return within ? 0 : 1;
}
