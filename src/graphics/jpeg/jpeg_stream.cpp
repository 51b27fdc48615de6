// SPDX-License-Identifier: GPL-2.0-or-later
// The streamed decode: the decoder thread waits while the ring is full and the reader
// waits for rows not yet decoded; a reader that stops early stops the decoder.
#include "graphics/jpeg/jpeg_stream.h"

#include "graphics/jpeg/jpeg_bands.h"
#include "graphics/picture/picture_file.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace minateru {

namespace {

// Rows decoded before a waiting reader is woken; the ring holds several batches, so
// the decoder never waits for room while the reader waits for a batch.
constexpr int WakeBatch = 16;

class TJPEGRows : public TForwardRows {
public:
    TJPEGRows(const TPictureFile& file, int width, int height, const TJPEGOptions& options)
        : file_(file),
          width_(width),
          height_(height)
    {
        // A few batches of rows, enough to decode on while the reader reports progress.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        ring_.resize(rowBytes * static_cast<std::size_t>(slots_));
        scratch_.resize(rowBytes);
        discard_.resize(rowBytes);
        target_.width = width;
        target_.height = height;
        target_.scratch = scratch_.data();
        target_.context = this;
        target_.rowAt = &TJPEGRows::RowAt;
        target_.rowDone = &TJPEGRows::RowDone;
        thread_ = std::thread([this, options] {
            const int code = DecodeJPEG(file_, &options, &target_);
            std::lock_guard<std::mutex> lock(mutex_);
            code_ = code;
            finished_ = true;
            changed_.notify_all();
        });
    }

    ~TJPEGRows() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }

    // Waits for the first row; false (with the code) when the decode ended without one.
    bool Started(int& code)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_ = 1;
        changed_.wait(lock, [this] { return ready_ > 0 || finished_; });
        wanted_ = 0;
        code = code_;
        return ready_ > 0;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    const TPixel* Row(int y) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The rows below y − 1 are not asked for again: the decoder may pass them to
        // reach y, however far ahead of the last release it lies.
        ReleaseBelow(y - 1);
        if (ready_ <= y && !finished_) {
            // A reader waits for a batch of rows, so that the decoder wakes it once a
            // batch and not at every row: a wake-up costs the decoder a system call.
            wanted_ = std::min(height_, y + WakeBatch);
            changed_.wait(lock, [&] { return ready_ > y || finished_; });
            wanted_ = 0;
        }
        if (ready_ <= y)
            RaiseJPEGError(code_ != 0 ? code_ : -1);
        return reinterpret_cast<const TPixel*>(Slot(y));
    }

    void Release(int y) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ReleaseBelow(y);
    }

private:
    // With the lock held.
    void ReleaseBelow(int y)
    {
        if (y > released_) {
            released_ = y;
            if (decoderWaits_ >= 0 && decoderWaits_ - released_ < slots_ - WakeBatch)
                changed_.notify_all();
        }
    }

    uint8_t* Slot(int y) { return ring_.data() + static_cast<std::size_t>(y % slots_) * width_ * 4; }

    // The decoder's side: row y goes into its slot once the row slots_ before it is released.
    static uint8_t* RowAt(void* context, int y)
    {
        auto* self = static_cast<TJPEGRows*>(context);
        std::unique_lock<std::mutex> lock(self->mutex_);
        if (y - self->released_ >= self->slots_ && !self->stop_) {
            // Woken when a batch of slots is free again, not at every released row.
            self->decoderWaits_ = y;
            self->changed_.wait(lock, [&] { return y - self->released_ < self->slots_ || self->stop_; });
            self->decoderWaits_ = -1;
        }
        // A stopped reader wants nothing more: the row goes to scratch and the decode ends.
        return self->stop_ ? self->discard_.data() : self->Slot(y);
    }

    static bool RowDone(void* context, int rows)
    {
        auto* self = static_cast<TJPEGRows*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->ready_ = rows;
        if (self->wanted_ > 0 && rows >= self->wanted_)
            self->changed_.notify_all();
        return !self->stop_;
    }

    const TPictureFile file_;
    const int width_;
    const int height_;
    const int slots_ = 4 * WakeBatch;
    std::vector<uint8_t> ring_;
    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> discard_;
    TJPEGTarget target_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int ready_ = 0;
    int wanted_ = 0;           // the rows the waiting reader is woken for
    int decoderWaits_ = -1;    // the row the decoder waits to put into the ring
    int released_ = 0;
    bool finished_ = false;
    bool stop_ = false;
    int code_ = 0;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<TForwardRows> OpenJPEGRows(const TPictureFile& file, int width, int height,
                                           const TJPEGOptions& options, int& code)
{
    bool banded = false;
    if (std::unique_ptr<TForwardRows> bands = OpenJPEGBandRows(file, width, height, options, code, banded); banded)
        return bands;
    std::unique_ptr<TJPEGRows> rows;
    try {
        rows = std::make_unique<TJPEGRows>(file, width, height, options);
    } catch (const std::system_error&) {
        // No thread for the decoder: the whole decode serves as well.
        code = JPEGNeedsWholeDecode;
        return nullptr;
    }
    if (!rows->Started(code))
        return nullptr;
    code = 0;
    return rows;
}

}  // namespace minateru
