// The streamed decode: the decoder thread waits while the ring is full and the reader
// waits for rows not yet decoded; a reader that stops early stops the decoder.
#include "graphics/jpeg_stream.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace minateru {

namespace {

class TJPEGRows : public TPictureRows {
public:
    TJPEGRows(const std::string& data, int width, int height, const TJPEGOptions& options)
        : width_(width), height_(height)
    {
        // About 2 MiB of rows, enough to decode on while the reader reports progress.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        slots_ = static_cast<int>(std::clamp<std::size_t>((std::size_t(2) << 20) / rowBytes, 8, 64));
        ring_.resize(rowBytes * static_cast<std::size_t>(slots_));
        scratch_.resize(rowBytes);
        discard_.resize(rowBytes);
        target_.width = width;
        target_.height = height;
        target_.scratch = scratch_.data();
        target_.context = this;
        target_.rowAt = &TJPEGRows::RowAt;
        target_.rowDone = &TJPEGRows::RowDone;
        thread_ = std::thread([this, &data, options] {
            const int code = DecodeJPEG(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &options, &target_);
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
        changed_.wait(lock, [this] { return ready_ > 0 || finished_; });
        code = code_;
        return ready_ > 0;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    const uint32_t* Row(int y) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return ready_ > y || finished_; });
        if (ready_ <= y)
            throw EJPEG(FormatInt(Msg::JPEGError, code_ != 0 ? code_ : -1));
        return reinterpret_cast<const uint32_t*>(Slot(y));
    }

    void Release(int y) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (y > released_) {
            released_ = y;
            changed_.notify_all();
        }
    }

private:
    uint8_t* Slot(int y) { return ring_.data() + static_cast<std::size_t>(y % slots_) * width_ * 4; }

    // The decoder's side: row y goes into its slot once the row slots_ before it is released.
    static uint8_t* RowAt(void* context, int y)
    {
        auto* self = static_cast<TJPEGRows*>(context);
        std::unique_lock<std::mutex> lock(self->mutex_);
        self->changed_.wait(lock, [&] { return y - self->released_ < self->slots_ || self->stop_; });
        // A stopped reader wants nothing more: the row goes to scratch and the decode ends.
        return self->stop_ ? self->discard_.data() : self->Slot(y);
    }

    static bool RowDone(void* context, int rows)
    {
        auto* self = static_cast<TJPEGRows*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->ready_ = rows;
        self->changed_.notify_all();
        return !self->stop_;
    }

    const int width_;
    const int height_;
    int slots_ = 8;
    std::vector<uint8_t> ring_;
    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> discard_;
    TJPEGTarget target_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int ready_ = 0;
    int released_ = 0;
    bool finished_ = false;
    bool stop_ = false;
    int code_ = 0;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<TPictureRows> OpenJPEGRows(const std::string& data, int width, int height,
                                           const TJPEGOptions& options, int& code)
{
    auto rows = std::make_unique<TJPEGRows>(data, width, height, options);
    if (!rows->Started(code))
        return nullptr;
    code = 0;
    return rows;
}

}  // namespace minateru
