// SPDX-License-Identifier: GPL-2.0-or-later
// A picture's bytes in a file or in memory.
#include "graphics/picture/picture_file.h"

#include "platform/core/errors.h"

#include <algorithm>

namespace minateru {

// Serves a picture's bytes from one of two backings: data_ when they are in memory, otherwise
// file_ with reads at explicit offsets. The constructors with arguments set one backing and fix
// size_, which bounds the later reads. Piece reports a failed read through its result, while Head
// and Whole raise EReadError. file_ must not be null here, as its size is taken at once.
TPictureFile::TPictureFile(std::shared_ptr<const TFileReader> file) : file_(std::move(file)), size_(file_->Size()) {}

TPictureFile::TPictureFile(std::string data)
    : data_(std::make_shared<const std::string>(std::move(data))),
      size_(data_->size())
{
}

bool TPictureFile::Piece(uint64_t offset, char* buffer, std::size_t capacity, std::string_view& piece) const noexcept
{
    piece = {};
    if (offset >= size_)
        return true;
    if (data_) {
        piece = std::string_view(*data_).substr(static_cast<std::size_t>(offset));
        return true;
    }
    // Near the end the request shrinks: with size_ 100, offset 90 and capacity 64, 10 bytes are
    // asked for.
    const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(capacity, size_ - offset));
    const int64_t got = file_->ReadSome(offset, buffer, want);
    if (got < 0)
        return false;
    piece = std::string_view(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string TPictureFile::Head() const
{
    constexpr std::size_t kHeadBytes = std::size_t(64) << 10;
    const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(kHeadBytes, size_));
    if (data_)
        return data_->substr(0, size);
    std::string head(size, '\0');
    const int64_t got = file_->ReadSome(0, head.data(), size);
    if (got < 0)
        RaiseReadError();
    head.resize(static_cast<std::size_t>(got));
    return head;
}

std::string_view TPictureFile::Whole(std::string& storage) const
{
    if (data_)
        return *data_;
    // The returned view points into storage, so the caller must keep it alive and unchanged while
    // using the view.
    storage.resize(static_cast<std::size_t>(size_));
    if (!file_->ReadAt(0, storage.data(), storage.size()))
        RaiseReadError();
    return storage;
}

void TPictureFile::RaiseReadError()
{
    throw EReadError(std::string(Msg::ReadError));
}

}  // namespace minateru
