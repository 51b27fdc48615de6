// SPDX-License-Identifier: GPL-2.0-or-later
// The JPEG decode in bands against the decode on one thread, in one process: the rows
// as styles 0 and 4 read them (each asked for once, in order) and the whole picture
// as the other styles take it, taken in turn. A file that cannot be cut at restart
// markers decodes on one thread both ways.
// Usage: jpeg_bands_bench PICTURE.jpg [RUNS] [BAND_ROWS]; RUNS 0 prints the places to
// cut only.
#include "graphics/jpeg/jpeg.h"
#include "graphics/jpeg/jpeg_band_plan.h"
#include "graphics/jpeg/jpeg_bands.h"
#include "graphics/rows/row_bands.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace minateru;

namespace {

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The processor time of every thread of the process, in ms.
double Cpu()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The wall time and the processor time of one run.
struct TRun {
    double wall;
    double cpu;
};

TPictureFile Open(const char* path)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path)) {
        std::perror(path);
        std::exit(1);
    }
    return TPictureFile(std::move(file));
}

TRun Rows(const char* path)
{
    TJPEGImage jpeg;
    jpeg.Load(Open(path));
    const double start = Now(), cpu = Cpu();
    std::unique_ptr<TForwardRows> rows = jpeg.Rows();
    uint32_t sum = 0;
    for (int y = 0; rows && y < rows->Height(); ++y)
        sum += rows->Row(y)[y % rows->Width()];
    rows.reset();
    const double time = Now() - start;
    return {sum == 1 ? -time : time, Cpu() - cpu};  // the rows are used
}

TRun Whole(const char* path)
{
    TJPEGImage jpeg;
    jpeg.Load(Open(path));
    const double start = Now(), cpu = Cpu();
    (void)jpeg.FullImage();
    return {Now() - start, Cpu() - cpu};
}

double MedianOf(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct TFigure {
    std::vector<double> times;
    std::vector<double> cpu;
    void Add(const TRun& run)
    {
        times.push_back(run.wall);
        cpu.push_back(run.cpu);
    }
    double Median() const { return MedianOf(times); }
    double Least() const { return *std::min_element(times.begin(), times.end()); }
    double Most() const { return *std::max_element(times.begin(), times.end()); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.jpg [RUNS] [BAND_ROWS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 11;
    if (argc > 3)
        SetJPEGBandRows(std::atoi(argv[3]));
    const char* path = argv[1];
    const int threads = RowThreads();
    TJPEGBandPlan plan;
    const bool cut = PlanJPEGCuts(Open(path), &plan);
    std::printf("%s: %s, %d threads\n", path,
                cut ? (std::to_string(plan.cuts.size()) + " places to cut").c_str() : "not cut", threads);
    if (runs == 0)
        return 0;
    TFigure rows1, rowsN, whole1, wholeN;
    try {
        for (int round = 0; round <= runs; ++round) {
            SetRowThreads(1);
            const TRun r1 = Rows(path), w1 = Whole(path);
            SetRowThreads(threads);
            const TRun rn = Rows(path), wn = Whole(path);
            if (round == 0)
                continue;  // the warm-up
            rows1.Add(r1);
            whole1.Add(w1);
            rowsN.Add(rn);
            wholeN.Add(wn);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    const auto line = [](const char* name, const TFigure& f) {
        std::printf("  %-20s %7.1f ms [%.1f-%.1f], processor %.1f ms\n", name, f.Median(), f.Least(), f.Most(),
                    MedianOf(f.cpu));
    };
    line("rows, one thread", rows1);
    line("rows, in bands", rowsN);
    line("whole, one thread", whole1);
    line("whole, in bands", wholeN);
    std::printf("  ratio rows %.2f, whole %.2f\n", rowsN.Median() / rows1.Median(), wholeN.Median() / whole1.Median());
    return 0;
}
