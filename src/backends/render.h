// SPDX-License-Identifier: GPL-2.0-or-later
// The picture the desktop shows, at screen size, for each way of showing a file:
// pure pixel work, apart from any desktop, so it can be checked without one.
#pragma once

#include "platform/files/files.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

class TBmpRows;

enum class TWallpaperMode { Center, Tile, Stretch };

// Pixels 0x00RRGGBB, rows top-down.
struct TWallpaperImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// The picture as the renderer reads it: its size and row y from the top as
// 0x00RRGGBB words. Row is called from several threads at once; each call brings
// scratch, room for Width words, which it may fill and return.
struct TWallpaperRows {
    int Width = 0;
    int Height = 0;
    std::function<const uint32_t*(int y, uint32_t* scratch)> Row;
};

// The rows of a picture held whole (as an RLE file is decoded), which must outlive them.
TWallpaperRows RowsOf(const TWallpaperImage& picture);

// The wallpaper file read for rendering. An uncompressed file's rows are read and
// decoded as they are asked for, so no copy of the whole picture or of the file is
// made; an RLE file is decoded whole.
class TWallpaperFile {
public:
    TWallpaperFile();
    ~TWallpaperFile();
    // False for a file that cannot be read or that the BMP reader refuses.
    bool Open(const std::string& path);
    // The file's bytes in memory, which must outlive the rows; false as Open.
    bool Read(std::string_view bytes);
    TWallpaperRows Rows() const;
    // False once a row could not be read (the file became shorter): it was given black.
    bool RowsRead() const { return !failed_; }

private:
    TFileReader file_;
    std::string bytes_;  // a file that is decoded whole
    std::unique_ptr<TBmpRows> rows_;
    bool rowsInFile_ = false;
    TWallpaperImage whole_;
    mutable std::atomic<bool> failed_{false};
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
void RenderWallpaperBand(const TWallpaperRows& picture, TWallpaperMode mode, int width, int height,
                         const std::vector<TScreenArea>& areas, int first, int last, uint32_t* pixels,
                         std::size_t stride, uint32_t background = 0);

// What one area shows: a picture, which must outlive the rendering, in a mode.
struct TAreaPicture {
    TScreenArea Area;
    const TWallpaperRows* Picture = nullptr;
    TWallpaperMode Mode = TWallpaperMode::Center;
};

// As RenderWallpaperBand, each area showing its own picture in its own mode.
void RenderAreasBand(const std::vector<TAreaPicture>& areas, int width, int height, int first, int last,
                     uint32_t* pixels, std::size_t stride, uint32_t background = 0);

// Runs rows(first, last) over [0, count) in bands on the row split's threads
// (graphics/row_pool.h; one band when count × cost is small); returns when every
// band is done.
void ForRowBands(int count, std::size_t costPerRow, const std::function<void(int first, int last)>& rows);

}  // namespace minateru
