// SPDX-License-Identifier: GPL-2.0-or-later
// The decode in bands: the band runner decodes the bands, into the picture's own rows
// for a whole decode, or into a few slots that the reader empties in order.
#include "graphics/jpeg/jpeg_bands.h"

#include "graphics/jpeg/jpeg_band_plan.h"
#include "graphics/picture/picture_file.h"
#include "graphics/rows/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace minateru {

namespace {

std::atomic<int> gFixedBandRows{0};

// A band below this many pixels costs more in threads than it saves.
constexpr int64_t kLeastBandPixels = int64_t(1) << 17;
// Bands per thread of a whole decode, so that a thread slowed by others' work is
// made up for by the rest.
constexpr int kBandsPerThread = 2;
// What the slots of a streamed decode may hold: this many rows of the picture, or
// this many bytes where that is more (a narrow picture). Bands in flight add that to
// an apply's memory, which otherwise grows by a few rows of the picture only.
constexpr int64_t kStreamRows = 160;
constexpr int64_t kStreamBytes = int64_t(2) << 20;
// Fewer slots than this leave one band decoding while the reader has the other,
// which the decode on one thread does as well, without the bands' overlap.
constexpr int kLeastSlots = 3;

// Only a full-size decode to RGB32 of a picture worth two bands is cut, on more than
// one thread.
bool PlanFor(const TPictureFile& file, const TJPEGOptions& options, int width, int height, TJPEGBandPlan* plan)
{
    if (options.scaleDenom != 1 || options.quantize || RowThreads() < 2 ||
        (gFixedBandRows.load() == 0 && int64_t(width) * height < 2 * kLeastBandPixels))
        return false;
    return PlanJPEGCuts(file, plan) && plan->width == width && plan->height == height;
}

int LeastBandRows(const TJPEGBandPlan& plan)
{
    if (const int fixed = gFixedBandRows.load())
        return fixed;
    return static_cast<int>(std::max<int64_t>(1, kLeastBandPixels / plan.width));
}

std::vector<TJPEGBandRows> WholeBands(const TJPEGBandPlan& plan)
{
    const int perThread = (plan.height + RowThreads() * kBandsPerThread - 1) / (RowThreads() * kBandsPerThread);
    return CutJPEGBands(plan, gFixedBandRows.load() ? gFixedBandRows.load() : std::max(perThread, LeastBandRows(plan)));
}

// The result of bands: the first that failed decides the code and the rows done.
int FirstFailure(const std::vector<TJPEGBandRows>& bands, const std::vector<int>& codes,
                 const std::vector<int>& rowsDone, int& rows)
{
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (codes[b] != 0) {
            rows = bands[b].first + rowsDone[b];
            return codes[b];
        }
    rows = bands.empty() ? 0 : bands.back().end;
    return 0;
}

// The streamed decode: band b goes into slot b % slots once band b − slots is done
// and read past; the reader waits for the band of the row it asks for and for every
// band before it, so that a band's error stops the rows where the whole decode stops.
// When the reader asks for a band's first row, the band above gives its last row,
// which the reader may still ask for, to a row of its own, and its slot is free then,
// not only once the reader is past that band's second row: so the slot of a band
// done is free as the next band is taken up.
class TJPEGBandRowsSource : public TForwardRows {
public:
    TJPEGBandRowsSource(const TPictureFile& file, std::vector<TJPEGBandRows> bands, int slots, int width,
                        const TJPEGOptions& options)
        : file_(file),
          options_(options),
          bands_(std::move(bands)),
          width_(width),
          slots_(std::min<int>(slots, static_cast<int>(bands_.size()))),
          done_(bands_.size(), 0),
          codes_(bands_.size(), 0),
          rowsDone_(bands_.size(), 0)
    {
        for (const TJPEGBandRows& b : bands_)
            slotRows_ = std::max(slotRows_, b.end - b.first);
        rowBytes_ = static_cast<std::size_t>(width) * 4;
        // Not cleared: the decoders write every row they hand on.
        slotMemory_.reset(new uint8_t[rowBytes_ * static_cast<std::size_t>(slotRows_) * slots_]);
        scratch_.reset(new uint8_t[rowBytes_ * slots_]);
        carry_.reset(new uint8_t[rowBytes_]);
        thread_ = std::thread([this] {
            ForEachRowBand(static_cast<int>(bands_.size()), 1, [this](int first, int end) {
                for (int b = first; b < end; ++b)
                    DecodeBand(b);
            });
        });
    }

    ~TJPEGBandRowsSource() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_.store(true);
            slotFree_.notify_all();
        }
        thread_.join();
    }

    // Waits for the first band; false (with its code) when it failed before its first row.
    bool Started(int& code)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        bandDone_.wait(lock, [this] { return done_[0] != 0; });
        code = codes_[0];
        return codes_[0] == 0 || rowsDone_[0] > 0;
    }

    int Width() const override { return width_; }
    int Height() const override { return bands_.back().end; }

    const TPixel* Row(int y) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (y == carryRow_)
            return reinterpret_cast<const TPixel*>(carry_.get());
        ReleaseBelow(y - 1);
        const std::size_t band = BandOf(y);
        bandDone_.wait(lock, [&] { return leadingDone_ > band || Failed(band); });
        if (leadingDone_ <= band) {
            const std::size_t failed = leadingDone_;
            if (failed < band || y - bands_[failed].first >= rowsDone_[failed])
                RaiseJPEGError(codes_[failed] != 0 ? codes_[failed] : -1);
        }
        // Every band above is done well here.
        if (band > 0 && y == bands_[band].first && released_ == band - 1) {
            std::memcpy(carry_.get(), Slot(band - 1) + static_cast<std::size_t>(y - 1 - bands_[band - 1].first) * rowBytes_,
                        rowBytes_);
            carryRow_ = y - 1;
            ReleaseBelow(y);
        }
        return reinterpret_cast<const TPixel*>(Slot(band) + static_cast<std::size_t>(y - bands_[band].first) * rowBytes_);
    }

    void Release(int y) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ReleaseBelow(y);
    }

private:
    std::size_t BandOf(int y) const
    {
        const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                            [](int row, const TJPEGBandRows& b) { return row < b.end; });
        return std::min(static_cast<std::size_t>(after - bands_.begin()), bands_.size() - 1);
    }

    uint8_t* Slot(std::size_t band) const
    {
        return slotMemory_.get() + (band % static_cast<std::size_t>(slots_)) * rowBytes_ * slotRows_;
    }

    // With the lock held: the first band not done well, at or before band, is done.
    bool Failed(std::size_t band) const { return leadingDone_ <= band && done_[leadingDone_] && codes_[leadingDone_] != 0; }

    // With the lock held.
    void ReleaseBelow(int y)
    {
        const std::size_t before = released_;
        while (released_ < bands_.size() && bands_[released_].end <= y)
            ++released_;
        if (released_ != before)
            slotFree_.notify_all();
    }

    // A band's turn: its slot free, then the decode, which a reader gone stops.
    void DecodeBand(int b)
    {
        const auto band = static_cast<std::size_t>(b);
        const std::size_t slots = static_cast<std::size_t>(slots_);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            slotFree_.wait(lock, [&] {
                return stop_ || band < slots || (released_ > band - slots && done_[band - slots]);
            });
            if (stop_) {
                done_[band] = 1;
                codes_[band] = JPEGStopped;
                bandDone_.notify_all();
                return;
            }
        }
        TJPEGTarget target;
        target.bits = Slot(band);
        target.stride = static_cast<std::ptrdiff_t>(rowBytes_);
        target.width = width_;
        target.height = bands_[band].end - bands_[band].first;
        target.scratch = scratch_.get() + (band % slots) * rowBytes_;
        target.context = this;
        target.rowDone = [](void* context, int) { return !static_cast<TJPEGBandRowsSource*>(context)->stop_.load(); };
        const int code = DecodeJPEGBand(file_, bands_[band].band, &options_, &target);
        std::lock_guard<std::mutex> lock(mutex_);
        done_[band] = 1;
        codes_[band] = code;
        rowsDone_[band] = target.rowsDone;
        while (leadingDone_ < bands_.size() && done_[leadingDone_] && codes_[leadingDone_] == 0)
            ++leadingDone_;
        bandDone_.notify_all();
        if (released_ > band)  // a reader that gave it up before it was done
            slotFree_.notify_all();
    }

    const TPictureFile file_;
    const TJPEGOptions options_;
    const std::vector<TJPEGBandRows> bands_;
    const int width_;
    const int slots_;
    int slotRows_ = 0;
    std::size_t rowBytes_ = 0;
    std::unique_ptr<uint8_t[]> slotMemory_;
    std::unique_ptr<uint8_t[]> scratch_;  // a row for each slot
    std::unique_ptr<uint8_t[]> carry_;    // the last row of the band released last
    int carryRow_ = -1;
    std::mutex mutex_;
    std::condition_variable bandDone_;  // the reader waits on it
    std::condition_variable slotFree_;  // the decoders wait on it
    std::vector<char> done_;
    std::vector<int> codes_;
    std::vector<int> rowsDone_;
    std::size_t leadingDone_ = 0;  // the bands from the top done without an error
    std::size_t released_ = 0;     // the bands from the top read past
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

int DecodeJPEGInBands(const TPictureFile& file, const TJPEGOptions& options, TJPEGTarget* target)
{
    TJPEGBandPlan plan;
    if (!PlanFor(file, options, target->width, target->height, &plan))
        return DecodeJPEG(file, &options, target);
    const std::vector<TJPEGBandRows> bands = WholeBands(plan);
    if (bands.size() < 2)
        return DecodeJPEG(file, &options, target);
    std::vector<int> codes(bands.size(), 0), rowsDone(bands.size(), 0);
    ForEachRowBand(static_cast<int>(bands.size()), 1, [&](int first, int end) {
        std::vector<uint8_t> scratch(static_cast<std::size_t>(target->width) * 4);
        for (int b = first; b < end; ++b) {
            const TJPEGBandRows& band = bands[static_cast<std::size_t>(b)];
            TJPEGTarget part;
            part.bits = target->bits + target->stride * static_cast<std::ptrdiff_t>(band.first);
            part.stride = target->stride;
            part.width = target->width;
            part.height = band.end - band.first;
            part.scratch = scratch.data();
            codes[static_cast<std::size_t>(b)] = DecodeJPEGBand(file, band.band, &options, &part);
            rowsDone[static_cast<std::size_t>(b)] = part.rowsDone;
        }
    });
    return FirstFailure(bands, codes, rowsDone, target->rowsDone);
}

std::unique_ptr<TForwardRows> OpenJPEGBandRows(const TPictureFile& file, int width, int height,
                                               const TJPEGOptions& options, int& code, bool& banded)
{
    code = 0;
    banded = false;
    TJPEGBandPlan plan;
    if (!PlanFor(file, options, width, height, &plan))
        return nullptr;
    // Bands of an equal share of what the stream may hold, as many cuts apart as fit in
    // it, a slot for each thread and one for the reader; a file whose cuts are too far
    // apart for a few bands in that is decoded as a whole. The row a band gives the
    // next one (upsampling down the picture) is beyond the share.
    const int64_t rowBytes = int64_t(width) * 4;
    const int64_t budgetRows = std::max(kStreamRows, kStreamBytes / rowBytes);
    const int threads = RowThreads();
    const int fixed = gFixedBandRows.load();
    const int64_t share = budgetRows / (threads + 1);
    const int64_t spacing = plan.cuts[1].row - plan.cuts[0].row;
    const int rows = fixed ? fixed
                           : static_cast<int>(std::max<int64_t>(LeastBandRows(plan),
                                                                std::max(spacing, share / spacing * spacing)));
    std::vector<TJPEGBandRows> bands = CutJPEGBands(plan, rows);
    int bandRows = 1;
    for (const TJPEGBandRows& b : bands)
        bandRows = std::max(bandRows, b.end - b.first - (plan.verticalContext ? 1 : 0));
    const int slots = fixed ? threads + 1 : static_cast<int>(std::min<int64_t>(threads + 1, budgetRows / bandRows));
    if (bands.size() < 2 || slots < kLeastSlots)
        return nullptr;
    std::unique_ptr<TJPEGBandRowsSource> source;
    try {
        source = std::make_unique<TJPEGBandRowsSource>(file, std::move(bands), slots, width, options);
    } catch (const std::system_error&) {
        return nullptr;  // no thread: decoded as a whole
    }
    banded = true;
    if (!source->Started(code))
        return nullptr;
    code = 0;
    return source;
}

void SetJPEGBandRows(int rows)
{
    gFixedBandRows.store(std::max(0, rows));
}

}  // namespace minateru
