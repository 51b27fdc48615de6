// SPDX-License-Identifier: GPL-2.0-or-later
// What the metafile readers share about their drawing children: the limits a child
// runs under, and the pixels it sends back.
#pragma once

#include "platform/process/isolated.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

namespace minateru {

// A file may take half a second of processor time to draw, whichever children draw
// it (more for a large picture, by its size), and a child the largest picture's
// memory with room for the library's own; past either it is killed and the file is
// refused. usedMs: what the file's earlier children took of the half second.
TIsolationLimits MetafileChildLimits(int usedMs = 0);

// In the child, once the picture's size is known: the processor time that filling
// and sending that many pixels takes, on top of the drawing's own.
void GrantPixelTime(std::uint32_t width, std::uint32_t height);

// Before forking a child that paints or converts images with Qt: Qt's pool of threads
// emptied, since it parallelises large fills and conversions and a child would hand
// that work to pool threads the fork did not copy, and wait for them for ever.
void EmptyQtThreadPool();

// The reply: width, height and flags, 4 bytes each, then the rows top first, 4-byte
// pixels of the picture's format.
bool WritePixelHeader(const TIsolatedWrite& write, std::uint32_t width, std::uint32_t height, std::uint32_t flags);

// Takes a reply into a picture as it arrives, without a second copy; refuses a size
// beyond the limit and bytes beyond the picture.
class TPixelReceiver {
public:
    explicit TPixelReceiver(QImage::Format format) : format_(format) {}
    bool Take(std::string_view piece);
    bool Complete() const { return !image_.isNull() && done_ == total_; }
    std::uint32_t Flags() const { return flags_; }
    QImage Image() { return std::move(image_); }

private:
    bool Start();

    QImage::Format format_;
    std::string header_;
    QImage image_;
    std::size_t total_ = 0;
    std::size_t done_ = 0;
    std::uint32_t flags_ = 0;
};

}  // namespace minateru
