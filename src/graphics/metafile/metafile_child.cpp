// SPDX-License-Identifier: GPL-2.0-or-later
// The limits of the metafile readers' drawing children and the pixel reply.
#include "graphics/metafile/metafile_child.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"

#include <QThreadPool>

#include <algorithm>
#include <cstring>

namespace minateru {

namespace {
constexpr std::size_t kHeaderSize = 12;
constexpr int kDrawCpuMs = 500;
// Only a child that waits without working should meet it: libwmf works about two
// seconds on the largest picture before its first piece.
constexpr int kWallClockMs = 10000;
constexpr std::uint64_t kLibraryMemory = std::uint64_t(512) << 20;
// libwmf takes about 11 ns a pixel to fill, convert and send the largest picture;
// four times that leaves room for a slower or busier machine.
constexpr std::uint64_t kPixelsPerMs = 25000;
}  // namespace

TIsolationLimits MetafileChildLimits(int usedMs)
{
    TIsolationLimits limits;
    limits.timeoutMs = kWallClockMs;
    limits.cpuMs = std::max(kDrawCpuMs - usedMs, 1);
    limits.extraMemory = std::uint64_t(kMaxPicturePixels) * 4 + kLibraryMemory;
    return limits;
}

void GrantPixelTime(std::uint32_t width, std::uint32_t height)
{
    ExtendIsolatedCpuTime(int(std::uint64_t(width) * height / kPixelsPerMs));
}

void EmptyQtThreadPool()
{
    // Waits for the pool's work and ends its threads; the next use starts new ones.
    // There is no pool once Qt has shut it down with its application.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
}

bool WritePixelHeader(const TIsolatedWrite& write, std::uint32_t width, std::uint32_t height, std::uint32_t flags)
{
    char header[kHeaderSize];
    PutU32(header, width);
    PutU32(header + 4, height);
    PutU32(header + 8, flags);
    return write(std::string_view(header, sizeof header));
}

bool TPixelReceiver::Take(std::string_view piece)
{
    while (!piece.empty()) {
        if (header_.size() < kHeaderSize) {
            const std::size_t n = std::min(piece.size(), kHeaderSize - header_.size());
            header_.append(piece.substr(0, n));
            piece.remove_prefix(n);
            if (header_.size() == kHeaderSize && !Start())
                return false;
            continue;
        }
        const std::size_t n = std::min(piece.size(), total_ - done_);
        if (n == 0)
            return false;
        std::memcpy(image_.bits() + done_, piece.data(), n);
        done_ += n;
        piece.remove_prefix(n);
    }
    return true;
}

bool TPixelReceiver::Start()
{
    const TBytes b(header_);
    const std::uint32_t width = b.U32(0);
    const std::uint32_t height = b.U32(4);
    flags_ = b.U32(8);
    if (!PictureSizeAllowed(width, height))
        return false;
    image_ = QImage(int(width), int(height), format_);
    // Rows of 4-byte pixels have no padding, so the reply fills the bits in one run.
    if (image_.isNull() || image_.bytesPerLine() != qsizetype(width) * 4)
        return false;
    total_ = std::size_t(width) * height * 4;
    return true;
}

}  // namespace minateru
