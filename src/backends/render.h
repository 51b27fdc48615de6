// SPDX-License-Identifier: GPL-2.0-or-later
// The picture the desktop shows, at screen size, for each way of showing a file:
// pure pixel work, apart from any desktop, so it can be checked without one.
#pragma once

#include "graphics/rows/row_source.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace minateru {

enum class TWallpaperMode { Center, Tile, Stretch };

// The wallpaper file read for rendering. An uncompressed file's rows are read and
// decoded as they are asked for, so no copy of the whole picture or of the file is
// made; an RLE file is decoded whole.
class TWallpaperFile {
public:
    TWallpaperFile();
    ~TWallpaperFile();
    // False for a file that cannot be read or that the BMP reader refuses.
    bool Open(const std::string& path);
    // The file's bytes; false as Open.
    bool Read(std::string bytes);
    // The picture's rows; none (0 × 0) before a file was read.
    const TRandomRows& Rows() const;
    // False once a row could not be read (the file became shorter): it was given black.
    bool RowsRead() const { return Rows().RowsRead(); }

private:
    std::unique_ptr<TRandomRows> rows_;
};

// A part of the screen that shows a wallpaper of its own: a monitor.
struct TScreenArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Rows [first, last) of a width × height screen into pixels (the first of them;
// rows stride pixels apart; [0, height) is the whole screen): each area shows the
// picture at the area's size, from the area's own corner; what no area covers is
// background. Center: the picture in the middle on the background, cut at the
// area's edges. Tile: repeated from the area's top-left corner. Stretch: scaled to
// the whole area. Bands of rows run on several cores when there are many; the
// result does not depend on it.
void RenderWallpaperBand(const TRandomRows& picture, TWallpaperMode mode, int width, int height,
                         const std::vector<TScreenArea>& areas, int first, int last, TPixel* pixels,
                         std::size_t stride, TPixel background = kOpaque);

// What one area shows: a picture, which must outlive the rendering, in a mode.
struct TAreaPicture {
    TScreenArea Area;
    const TRandomRows* Picture = nullptr;
    TWallpaperMode Mode = TWallpaperMode::Center;
};

// As RenderWallpaperBand, each area showing its own picture in its own mode.
void RenderAreasBand(const std::vector<TAreaPicture>& areas, int width, int height, int first, int last,
                     TPixel* pixels, std::size_t stride, TPixel background = kOpaque);

}  // namespace minateru
