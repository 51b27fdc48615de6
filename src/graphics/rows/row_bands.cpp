// SPDX-License-Identifier: GPL-2.0-or-later
// The row split: a few plain threads made for one split and joined before it returns,
// so nothing runs between two compositions and no thread outlives the work.
#include "graphics/rows/row_pool.h"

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

std::atomic<int> fixedThreads{0};

int AffinityProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

}  // namespace

int RowThreads()
{
    const int fixed = fixedThreads.load();
    if (fixed > 0)
        return fixed;
    static const int processors = std::min(8, AffinityProcessors());
    return processors;
}

void SetRowThreads(int threads)
{
    fixedThreads.store(std::max(0, threads));
}

void ForEachRowBand(int count, int bandRows, const std::function<void(int, int)>& band,
                    const std::function<void(int, int)>& done)
{
    if (count <= 0)
        return;
    bandRows = std::max(1, bandRows);
    const int bands = (count + bandRows - 1) / bandRows;
    const int threads = std::min(RowThreads(), bands);
    auto span = [&](int b, int& first, int& end) {
        first = b * bandRows;
        end = std::min(count, first + bandRows);
    };
    if (threads <= 1) {
        for (int b = 0; b < bands; ++b) {
            int first, end;
            span(b, first, end);
            band(first, end);
            if (done)
                done(first, end);
        }
        return;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> finished(static_cast<std::size_t>(bands), 0);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    auto fail = [&](std::exception_ptr e) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error)
            error = e;
        failed = true;
        changed.notify_all();
    };
    // Takes one band; false when none is left.
    auto work = [&]() {
        const int b = next++;
        if (b >= bands || failed)
            return false;
        int first, end;
        span(b, first, end);
        try {
            band(first, end);
        } catch (...) {
            fail(std::current_exception());
        }
        std::lock_guard<std::mutex> lock(mutex);
        finished[static_cast<std::size_t>(b)] = 1;
        changed.notify_all();
        return true;
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int i = 0; i + 1 < threads; ++i)
            pool.emplace_back([&] {
                while (work()) {
                }
            });
    } catch (const std::system_error&) {
        // No more threads to be had: those running and this one take every band.
    }

    // The caller computes bands too, and between them hands on those finished in order.
    int reported = 0;
    auto report = [&](bool wait) {
        while (reported < bands && !failed) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (wait)
                    changed.wait(lock, [&] { return finished[static_cast<std::size_t>(reported)] || failed; });
                if (!finished[static_cast<std::size_t>(reported)] || failed)
                    return;
            }
            int first, end;
            span(reported, first, end);
            ++reported;
            if (done) {
                try {
                    done(first, end);
                } catch (...) {
                    fail(std::current_exception());
                }
            }
        }
    };
    while (work())
        report(false);
    report(true);
    for (std::thread& t : pool)
        t.join();
    if (error)
        std::rethrow_exception(error);
}

}  // namespace minateru
