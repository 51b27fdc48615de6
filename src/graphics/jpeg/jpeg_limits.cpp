// SPDX-License-Identifier: GPL-2.0-or-later
// The JPEG bounds: a progress monitor that counts the input's scans, and the picture
// size rule that the other readers use.
#include "graphics/jpeg/jpeg_limits.h"

#include "graphics/picture/picture_limits.h"

#include <jerror.h>

namespace minateru {

namespace {
extern "C" void CountScans(j_common_ptr cinfo)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxJPEGScans)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}
}  // namespace

void BoundJPEGScans(j_decompress_ptr cinfo, TJPEGScanBound* bound)
{
    bound->monitor = jpeg_progress_mgr{};
    bound->monitor.progress_monitor = CountScans;
    cinfo->progress = &bound->monitor;
}

int JPEGSizeError(int width, int height)
{
    return PictureSizeAllowed(width, height) ? 0 : JERR_IMAGE_TOO_BIG;
}

int JPEGFileSizeError(std::uint64_t fileSize)
{
    return fileSize <= kMaxPictureFileBytes ? 0 : JERR_IMAGE_TOO_BIG;
}

}  // namespace minateru
