// SPDX-License-Identifier: GPL-2.0-or-later
// Where the preview image goes in its frame, and the info line above it: plain
// 32-bit arithmetic on the picture's and the frame's sizes.
#pragma once

#include <string>
#include <string_view>

namespace minateru {

struct TPreviewBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TPreviewBounds&) const = default;
};

// The picture of w × h fitted, keeping its aspect ratio, into the frame of
// (cw − 2) × (ch − 2) inside a client area of cw × ch, centred, one pixel free on
// each side. An empty picture (a zero-byte file) gets an empty image in the
// middle of the frame instead of a division by zero.
TPreviewBounds FitPreview(int w, int h, int cw, int ch);

// "%s  %d X %d" with the file name of path without its folders.
std::string PreviewInfoText(std::string_view path, int w, int h);

}  // namespace minateru
