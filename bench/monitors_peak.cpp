// SPDX-License-Identifier: GPL-2.0-or-later
// The memory of an apply for one monitor against two monitors of different sizes:
// each case runs in a process of its own (this program again), which loads the JPEG
// as the window holds it, then composes it for the primary monitor (1920 x 1080) and,
// with two, for the other (2560 x 1440) as the apply does, one after the other. The
// peak is the kernel's high-water mark during the compositions (reset after the
// load) less what the process held before the file was read. Two monitors should
// cost the larger composition more, never a second picture.
//
//   monitors_peak [JPEG]       JPEG: a large baseline picture (default
//                              build/bench-pictures/large.jpg, scripts/make-bench-pictures)
#include "app/monitor_wallpapers.h"
#include "composition/composer.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/process/process.h"
#include "support/process_status.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace minateru;

namespace {

// A case of the largest picture takes seconds; this only catches one that hangs.
constexpr int kCaseTimeoutMs = 600000;

int RunOne(const std::string& path, int style, int monitors, const std::string& out)
{
    const long before = ProcessStatus("VmRSS");
    TPicture picture;
    picture.LoadFromFile(path);
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto start = std::chrono::steady_clock::now();
    try {
        ComposeWallpaper(picture.Graphic(), style, 1920, 1080, out, nullptr, nullptr);
        TRecordedPicture record{path, style, {{1920, 1080, out}}};
        std::vector<TMonitor> layout = {{"primary", {0, 0, 1920, 1080}, 1, true}};
        if (monitors > 1)
            layout.push_back({"other", {1920, 0, 2560, 1440}, 1, false});
        ComposeForLayout(picture.Graphic(), record, layout, nullptr, nullptr);
        if (record.Composed.size() != static_cast<std::size_t>(monitors))
            return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld %ld %.0f\n", before, ProcessStatus("VmHWM"), ms);
    return 0;
}

bool Measure(const char* self, const std::string& path, int style, int monitors, const std::string& out,
             long& before, long& peak, double& ms)
{
    std::string text;
    if (RunProcess({self, "--one", path, std::to_string(style), std::to_string(monitors), out}, kCaseTimeoutMs,
                   &text) != 0)
        return false;
    return std::sscanf(text.c_str(), "%ld %ld %lf", &before, &peak, &ms) == 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--one") == 0)
        return RunOne(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    const std::string jpeg = argc > 1 ? argv[1] : "build/bench-pictures/large.jpg";
    if (access(jpeg.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: no such picture (scripts/make-bench-pictures makes it)\n", jpeg.c_str());
        return 2;
    }
    char folder[] = "/tmp/minateru-monitors-peak-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string dir = folder;
    // The monitor pictures go into the data folder, as the program's own do.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const std::string out = dir + "/wall.bmp";
    std::printf("one apply's compositions of %s; MiB over the process before the file was read\n", jpeg.c_str());
    std::printf("%5s %13s %13s %7s %9s %9s\n", "style", "one monitor", "two monitors", "ratio", "one ms", "two ms");
    bool within = true;
    for (const int style : {0, 4}) {
        long before1 = 0, peak1 = 0, before2 = 0, peak2 = 0;
        double ms1 = 0, ms2 = 0;
        if (!Measure(argv[0], jpeg, style, 1, out, before1, peak1, ms1) ||
            !Measure(argv[0], jpeg, style, 2, out, before2, peak2, ms2)) {
            std::printf("%5d  failed\n", style);
            within = false;
            continue;
        }
        const double one = (peak1 - before1) / 1024.0, two = (peak2 - before2) / 1024.0;
        // The larger monitor's composition at 32 bits a pixel, over the primary's.
        const double larger = (2560.0 * 1440 - 1920.0 * 1080) * 4 / 1048576.0;
        within = within && two <= one + larger + 8;
        std::printf("%5d %13.1f %13.1f %7.2f %9.0f %9.0f\n", style, one, two, two / one, ms1, ms2);
    }
    std::printf("goal: two monitors at most the one monitor's peak plus the larger composition's extra: %s\n",
                within ? "met" : "NOT met");
    std::filesystem::remove_all(dir);
    return within ? 0 : 1;
}
