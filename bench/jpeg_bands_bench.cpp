// SPDX-License-Identifier: GPL-2.0-or-later
// The JPEG decode in bands against the decode on one thread, in one process: the rows
// as styles 0 and 4 read them (each asked for once, in order) and the whole picture
// as the other styles take it, taken in turn. A file that cannot be cut at restart
// markers decodes on one thread both ways.
// Usage: jpeg_bands_bench PICTURE.jpg [RUNS] [BAND_ROWS]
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

using namespace minateru;

namespace {

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TPictureFile Open(const char* path)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path)) {
        std::perror(path);
        std::exit(1);
    }
    return TPictureFile(std::move(file));
}

double Rows(const char* path)
{
    TJPEGImage jpeg;
    jpeg.Load(Open(path));
    const double start = Now();
    std::unique_ptr<TForwardRows> rows = jpeg.Rows();
    uint32_t sum = 0;
    for (int y = 0; rows && y < rows->Height(); ++y)
        sum += rows->Row(y)[y % rows->Width()];
    rows.reset();
    const double time = Now() - start;
    return sum == 1 ? -time : time;  // the rows are used
}

double Whole(const char* path)
{
    TJPEGImage jpeg;
    jpeg.Load(Open(path));
    const double start = Now();
    (void)jpeg.FullImage();
    return Now() - start;
}

struct TFigure {
    std::vector<double> times;
    double Median() const
    {
        std::vector<double> t = times;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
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
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    if (argc > 3)
        SetJPEGBandRows(std::atoi(argv[3]));
    const char* path = argv[1];
    const int threads = RowThreads();
    TJPEGBandPlan plan;
    const bool cut = PlanJPEGCuts(Open(path), &plan);
    std::printf("%s: %s, %d threads\n", path,
                cut ? (std::to_string(plan.cuts.size()) + " places to cut").c_str() : "not cut", threads);
    TFigure rows1, rowsN, whole1, wholeN;
    try {
        for (int round = 0; round <= runs; ++round) {
            SetRowThreads(1);
            const double r1 = Rows(path), w1 = Whole(path);
            SetRowThreads(threads);
            const double rn = Rows(path), wn = Whole(path);
            if (round == 0)
                continue;  // the warm-up
            rows1.times.push_back(r1);
            whole1.times.push_back(w1);
            rowsN.times.push_back(rn);
            wholeN.times.push_back(wn);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    const auto line = [](const char* name, const TFigure& f) {
        std::printf("  %-24s %7.1f ms (%.1f-%.1f)\n", name, f.Median(), f.Least(), f.Most());
    };
    line("rows, one thread", rows1);
    line("rows, in bands", rowsN);
    line("whole, one thread", whole1);
    line("whole, in bands", wholeN);
    std::printf("  ratio rows %.2f, whole %.2f\n", rowsN.Median() / rows1.Median(), wholeN.Median() / whole1.Median());
    return 0;
}
