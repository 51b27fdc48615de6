// SPDX-License-Identifier: GPL-2.0-or-later
// Timing for the benchmarks: the median of repeated runs after one warm-up run, so
// that a single slow run on a shared machine does not decide a figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double MedianMs(int runs, const std::function<void()>& run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of several runs taken in turn, each round starting one further on, so
// that a slow spell falls on all of them alike; one warm-up round first.
inline std::vector<double> MediansInTurn(int runs, const std::vector<std::function<void()>>& cases)
{
    const std::size_t n = cases.size();
    std::vector<std::vector<double>> times(n);
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (k + std::size_t(round)) % n;
            const auto start = std::chrono::steady_clock::now();
            cases[i]();
            const auto end = std::chrono::steady_clock::now();
            if (round > 0)
                times[i].push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::vector<double> medians;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}
