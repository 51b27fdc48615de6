// SPDX-License-Identifier: GPL-2.0-or-later
// The file list following a folder of 20 000 entries: F5's reading against the plain
// reading, how soon a new picture shows and what it costs, what names the list cannot
// show cost, and the share of the window's thread that a copy into the folder takes,
// which should stay under 10 %.
#include "bench_folder.h"
#include "bench_timing.h"
#include "widgets/file_list_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

using namespace minateru;

namespace {

constexpr int kRuns = 21;
constexpr int kBurst = 10000;

double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop, sleeping while it has nothing to do, until done() or for at
// most ms.
template <class Done>
void RunLoop(Done done, int ms)
{
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || t.elapsed() >= ms)
            loop.quit();
    });
    check.start(5);
    loop.exec();
}

void Touch(const std::string& path)
{
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0)
        close(fd);
}

struct TBurst {
    double wallMs, cpuMs;
    int readings;
};

// Another process's burst of count new files, one every pauseUs (0: as fast as it
// can), the window's loop running meanwhile and until the list has settled.
TBurst Burst(TFileListBox& list, const std::string& folder, const char* pattern, int count, int pauseUs,
             std::size_t expected)
{
    int readings = 0;
    const auto counting = QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&] { ++readings; });
    std::atomic<bool> done = false;
    const double wall = WallMs();
    const double cpu = ThreadCpuMs();
    std::thread writer([&] {
        char name[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, pattern, i);
            Touch(folder + "/" + name);
            if (pauseUs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        }
        done = true;
    });
    RunLoop([&] { return done && list.Items().size() == expected; }, 60000);
    const double settled = WallMs();
    // What the last changes start is part of the cost.
    RunLoop([] { return false; }, 1000);
    writer.join();
    QObject::disconnect(counting);
    return {settled - wall, ThreadCpuMs() - cpu, readings};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = MakeBenchFolder();
    const char* mask = "*.bmp;*.jpeg;*.jpg";

    TFileListBox list;
    list.SetDirectory(folder);
    list.SetMask(mask);
    list.resize(200, 400);
    list.show();
    list.SetItemIndex(static_cast<int>(list.Items().size() / 2));
    std::printf("folder of %d entries, mask %s: %zu listed; median of %d runs\n", kBenchFolderFiles, mask,
                list.Items().size(), kRuns);

    const double reading = MedianMs(kRuns, [&] { list.Update(); });
    list.SetItemIndex(static_cast<int>(list.Items().size() / 2));
    const double refresh = MedianMs(kRuns, [&] { list.Refresh(); });
    std::printf("%-40s %10.2f ms\n", "reading (a new folder or mask)", reading);
    std::printf("%-40s %10.2f ms  %5.2f x reading\n", "F5, nothing changed", refresh, refresh / reading);

    // One new picture: how long until it shows, and the thread's time for it.
    const std::size_t before = list.Items().size();
    const double wall = WallMs();
    const double cpu = ThreadCpuMs();
    Touch(folder + "/Picture new.jpg");
    RunLoop([&] { return list.Items().size() == before + 1; }, 10000);
    std::printf("%-40s %10.2f ms  (%.2f ms of the thread)\n", "one new picture shows after", WallMs() - wall,
                ThreadCpuMs() - cpu);

    // Names the list cannot show start no reading: what each costs the thread.
    {
        const TBurst r = Burst(list, folder, "partial %05d.jpg.part", kBurst, 0, list.Items().size());
        std::printf("%-40s %10.2f us a name, %d readings\n", "10000 names the mask does not list", 1000 * r.cpuMs / kBurst,
                    r.readings);
    }
    {
        const std::size_t expected = list.Items().size() + kBurst;
        const TBurst r = Burst(list, folder, "burst %05d.jpg", kBurst, 0, expected);
        std::printf("%-40s %10.0f ms, %d readings, %.1f ms of the thread\n", "10000 new pictures at once, shown after",
                    r.wallMs, r.readings, r.cpuMs);
    }
    // A copy that goes on for seconds: the share of the thread it takes.
    const int paced = 3000;
    const std::size_t expected = list.Items().size() + paced;
    const TBurst r = Burst(list, folder, "copied %05d.jpg", paced, 1000, expected);
    const double share = r.cpuMs / r.wallMs;
    const bool within = share < 0.10 && list.Items().size() == expected;
    std::printf("%-40s %10.0f ms, %d readings, thread %.1f ms = %.1f %% %s\n", "3000 new pictures, one a millisecond",
                r.wallMs, r.readings, r.cpuMs, 100 * share, within ? "ok" : "OVER");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return within ? 0 : 1;
}
