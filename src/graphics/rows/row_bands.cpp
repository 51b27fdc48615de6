// SPDX-License-Identifier: GPL-2.0-or-later
// The row split: a few plain threads made for one split and joined before it returns,
// so nothing runs between two compositions and no thread outlives the work.
#include "graphics/rows/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

namespace minateru {

namespace {

std::atomic<int> gFixedThreads{0};

int AffinityProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

using TBand = std::function<void(int first, int end)>;

// One split over several threads: the bands are taken in turn by whichever thread is
// free, and the caller's thread, between its own bands, hands on those finished in
// order.
class TBandSplit {
public:
    TBandSplit(int count, int bandRows, const TBand& band, const TBand& done)
        : count_(count),
          bandRows_(bandRows),
          bands_((count + bandRows - 1) / bandRows),
          band_(band),
          done_(done),
          finished_(static_cast<std::size_t>(bands_), 0)
    {
    }

    int Bands() const { return bands_; }

    void Run(int threads)
    {
        std::vector<std::thread> pool;
        pool.reserve(static_cast<std::size_t>(threads - 1));
        try {
            for (int i = 0; i + 1 < threads; ++i)
                pool.emplace_back([this] {
                    while (Work()) {
                    }
                });
        } catch (const std::system_error&) {
            // No more threads to be had: those running and this one take every band.
        }
        while (Work())
            HandOn(false);
        HandOn(true);
        for (std::thread& t : pool)
            t.join();
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    void Span(int b, int& first, int& end) const
    {
        first = b * bandRows_;
        end = std::min(count_, first + bandRows_);
    }

    void Fail(std::exception_ptr e)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_)
            error_ = e;
        failed_ = true;
        changed_.notify_all();
    }

    // Takes one band; false when none is left.
    bool Work()
    {
        const int b = next_++;
        if (b >= bands_ || failed_)
            return false;
        int first, end;
        Span(b, first, end);
        try {
            band_(first, end);
        } catch (...) {
            Fail(std::current_exception());
        }
        std::lock_guard<std::mutex> lock(mutex_);
        finished_[static_cast<std::size_t>(b)] = 1;
        changed_.notify_all();
        return true;
    }

    // Hands on the bands finished in order; with wait, until the last.
    void HandOn(bool wait)
    {
        while (reported_ < bands_ && !failed_) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                const auto ready = [&] { return finished_[static_cast<std::size_t>(reported_)] || failed_; };
                if (wait)
                    changed_.wait(lock, ready);
                if (!finished_[static_cast<std::size_t>(reported_)] || failed_)
                    return;
            }
            int first, end;
            Span(reported_++, first, end);
            if (!done_)
                continue;
            try {
                done_(first, end);
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }

    const int count_;
    const int bandRows_;
    const int bands_;
    const TBand& band_;
    const TBand& done_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> finished_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
    int reported_ = 0;  // the caller's thread's alone
};

}  // namespace

int RowThreads()
{
    const int fixed = gFixedThreads.load();
    if (fixed > 0)
        return fixed;
    static const int processors = std::min(8, AffinityProcessors());
    return processors;
}

void SetRowThreads(int threads)
{
    gFixedThreads.store(std::max(0, threads));
}

void ForEachRowBand(int count, int bandRows, const TBand& band, const TBand& done)
{
    if (count <= 0)
        return;
    bandRows = std::max(1, bandRows);
    TBandSplit split(count, bandRows, band, done);
    const int threads = std::min(RowThreads(), split.Bands());
    if (threads > 1) {
        split.Run(threads);
        return;
    }
    for (int first = 0; first < count; first += bandRows) {
        const int end = std::min(count, first + bandRows);
        band(first, end);
        if (done)
            done(first, end);
    }
}

int RowsPerBand(int count, std::size_t costPerRow)
{
    if (count <= 0)
        return 1;
    // Below about a million units a thread costs more than it saves.
    constexpr std::size_t kWorthABand = std::size_t{1} << 20;
    const std::size_t total = static_cast<std::size_t>(count) * std::max<std::size_t>(costPerRow, 1);
    const int bands = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(RowThreads()), total / kWorthABand + 1, static_cast<std::size_t>(count)}));
    return (count + bands - 1) / bands;
}

}  // namespace minateru
