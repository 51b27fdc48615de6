// SPDX-License-Identifier: GPL-2.0-or-later
// Work that splits by rows, spread over the processors this process may run on: each
// band of rows is computed by one thread, so the bytes never depend on how many run.
#pragma once

#include <cstddef>
#include <functional>

namespace minateru {

// The threads a split uses: the processors of this process's affinity, at most 8.
int RowThreads();
// Fixes the count (tests, benchmarks); 0 goes back to the processors.
void SetRowThreads(int threads);

// Runs band(first, end) over [0, count) in bands of bandRows rows, on RowThreads()
// threads, the caller's among them. done(first, end) runs on the caller's thread for
// each band in order once it is computed, so progress reported from it keeps its
// order. The first exception of a band or of done is raised after every thread has
// stopped; no band starts after it.
void ForEachRowBand(int count, int bandRows, const std::function<void(int first, int end)>& band,
                    const std::function<void(int first, int end)>& done = {});

// The band size for count rows of about costPerRow units of work each (pixels
// copied, say): one band when the whole is small, else as many as there are threads.
int RowsPerBand(int count, std::size_t costPerRow);

}  // namespace minateru
