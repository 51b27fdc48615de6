// The picture the desktop shows, at screen size, for each way of showing a file:
// pure pixel work, apart from any desktop, so it can be checked without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace minateru {

enum class TWallpaperMode { Center, Tile, Stretch };

// Pixels 0x00RRGGBB, rows top-down.
struct TWallpaperImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A part of the screen that shows a wallpaper of its own: a monitor.
struct TScreenArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Center: the picture in the middle on the background, cut at the screen's edges.
// Tile: repeated from the top-left corner. Stretch: scaled to the whole screen.
TWallpaperImage RenderWallpaper(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                                uint32_t background = 0);

// The whole screen into pixels (rows stride pixels apart): each area shows the
// picture as RenderWallpaper would at the area's size, from the area's own corner;
// what no area covers is background. Bands of rows run on several cores when the
// screen is large; the result does not depend on it.
void RenderWallpaperAreas(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                          const std::vector<TScreenArea>& areas, uint32_t* pixels, std::size_t stride,
                          uint32_t background = 0);

// Runs rows(first, last) over [0, count) in bands on the row split's threads
// (graphics/row_pool.h; one band when count × cost is small); returns when every
// band is done.
void ForRowBands(int count, std::size_t costPerRow, const std::function<void(int first, int last)>& rows);

// The wallpaper file's pixels, through the toolkit's BMP reader. False for a file it
// refuses; picture untouched then.
bool ReadWallpaperImage(std::string_view file, TWallpaperImage& picture);

}  // namespace minateru
