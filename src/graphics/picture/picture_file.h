// SPDX-License-Identifier: GPL-2.0-or-later
// A picture's bytes where its reader finds them: a file opened for reading, taken a
// piece at a time and never held whole, or bytes already in memory.
#pragma once

#include "platform/files/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace minateru {

class TPictureFile {
public:
    TPictureFile() = default;
    explicit TPictureFile(std::shared_ptr<const TFileReader> file);
    explicit TPictureFile(std::string data);

    // The size when the file was opened; a file that grows after it is read no further.
    uint64_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // True when the bytes are in memory, so that a piece needs no buffer.
    bool InMemory() const { return data_ != nullptr; }

    // The bytes from offset: in memory, a view of all of them; from the file, what
    // fits into the buffer (capacity bytes, fewer only at the end), read into it. An
    // empty piece at the end; false on a read error. Callable from several threads.
    bool Piece(uint64_t offset, char* buffer, std::size_t capacity, std::string_view& piece) const noexcept;

    // The first bytes, which hold every header a reader looks at before the body:
    // 64 KiB, or fewer in a smaller file.
    std::string Head() const;

    // All the bytes: a view of them in memory, or read into storage.
    std::string_view Whole(std::string& storage) const;

    // What a read error of Head, Whole or a reader raises: EReadError.
    [[noreturn]] static void RaiseReadError();

private:
    std::shared_ptr<const TFileReader> file_;
    std::shared_ptr<const std::string> data_;
    uint64_t size_ = 0;
};

}  // namespace minateru
