// The picture the desktop shows, at screen size, for each way of showing a file:
// pure pixel work, apart from any desktop, so it can be checked without one.
#pragma once

#include <cstdint>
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

// Center: the picture in the middle on the background, cut at the screen's edges.
// Tile: repeated from the top-left corner. Stretch: scaled to the whole screen.
TWallpaperImage RenderWallpaper(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                                uint32_t background = 0);

// The wallpaper file's pixels, through the toolkit's BMP reader. False for a file it
// refuses; picture untouched then.
bool ReadWallpaperImage(std::string_view file, TWallpaperImage& picture);

}  // namespace minateru
