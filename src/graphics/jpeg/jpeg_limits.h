// SPDX-License-Identifier: GPL-2.0-or-later
// What a JPEG file may make the decoder do: a picture no larger than every reader
// allows, and a bounded number of progressive scans. Apart from the decode, so that
// the decoder's frames change only by the call that installs the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace minateru {

// Far above the dozen or so scans that real encoders write; each scan of a
// progressive file walks the whole picture, so 10,000 empty scans froze the window.
inline constexpr int kMaxJPEGScans = 100;

// The progress monitor that ends a decode with a fatal error (damaged data) once the
// input passes kMaxJPEGScans scans. It must outlive the decode, and is trivially
// destructible, as the decoder's frames need.
struct TJPEGScanBound {
    jpeg_progress_mgr monitor;
};
void BoundJPEGScans(j_decompress_ptr cinfo, TJPEGScanBound* bound);

// 0 when a picture of this size may be decoded, else the decoder's error number
// for a picture too large; the same for a file of fileSize bytes.
int JPEGSizeError(int width, int height);
int JPEGFileSizeError(std::uint64_t fileSize);

}  // namespace minateru
