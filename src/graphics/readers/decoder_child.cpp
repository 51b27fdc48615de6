// SPDX-License-Identifier: GPL-2.0-or-later
// The decoders' child: its limits, and the picture sent in the metafile readers'
// reply, which the parent takes without a second copy.
#include "graphics/readers/decoder_child.h"

#include "graphics/metafile/metafile_child.h"
#include "graphics/picture/picture_limits.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace minateru {

namespace {
// The start of a child and a decoder's parsing; a file needs more only for its pixels.
constexpr int kStartCpuMs = 1000;
// The slowest decoder here, libheif's HEVC, makes about 10,000 pixels of a noisy
// 12-megapixel photo a millisecond of processor time on this project's machines;
// 4,000 leaves room for a slower or busier one.
constexpr std::uint64_t kPixelsPerMs = 4000;
constexpr int kWallClockMs = 10000;
constexpr std::uint64_t kLibraryMemory = std::uint64_t(512) << 20;
}  // namespace

void GrantDecodeTime(int width, int height)
{
    ExtendIsolatedCpuTime(int(std::uint64_t(width) * std::uint64_t(height) / kPixelsPerMs));
}

bool SendRows(const TIsolatedWrite& write, int width, int height, const TRowMaker& rowAt)
{
    if (!WritePixelHeader(write, std::uint32_t(width), std::uint32_t(height), 0))
        return false;
    // Rows in pieces of about a quarter mebibyte: a narrow picture is not one write a row.
    const int band = std::max(1, int((std::size_t(256) << 10) / (std::size_t(width) * 4)));
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::min(band, height)));
    for (int y = 0; y < height; y += band) {
        const int end = std::min(height, y + band);
        for (int r = y; r < end; ++r)
            rowAt(r, rows.data() + std::size_t(r - y) * std::size_t(width));
        const std::size_t bytes = std::size_t(end - y) * std::size_t(width) * 4;
        if (!write(std::string_view(reinterpret_cast<const char*>(rows.data()), bytes)))
            return false;
    }
    return true;
}

bool SendImage(const TIsolatedWrite& write, const QImage& image)
{
    return SendRows(write, image.width(), image.height(), [&image](int y, std::uint32_t* out) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + image.width(), out);
    });
}

QImage DecodeIsolated(const std::function<void(const TIsolatedWrite&)>& decode)
{
    TIsolationLimits limits;
    limits.timeoutMs = kWallClockMs;
    limits.cpuMs = kStartCpuMs;
    limits.extraMemory = std::uint64_t(kMaxPicturePixels) * 4 + kLibraryMemory;
    TPixelReceiver receiver(QImage::Format_RGB32);
    const auto quiet = [&decode](const TIsolatedWrite& write) {
        // libtiff and the codecs tell of every damaged file on the standard error; the
        // refusal says all there is to say.
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
        decode(write);
    };
    EmptyQtThreadPool();
    const bool done = RunIsolated(quiet, limits, [&receiver](std::string_view piece) { return receiver.Take(piece); });
    if (!done || !receiver.Complete())
        return QImage();
    return receiver.Image();
}

}  // namespace minateru
