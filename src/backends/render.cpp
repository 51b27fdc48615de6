// Wallpaper rendering per mode. Stretching samples each target pixel's centre, as a
// desktop's plain stretch does; only the whole-screen result matters here.
#include "backends/render.h"

#include "graphics/bmp_reader.h"
#include "platform/core/errors.h"

#include <algorithm>

namespace minateru {

TWallpaperImage RenderWallpaper(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                                uint32_t background)
{
    TWallpaperImage out;
    if (width <= 0 || height <= 0)
        return out;
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(static_cast<std::size_t>(width) * height, background);
    const int pw = picture.Width;
    const int ph = picture.Height;
    if (pw <= 0 || ph <= 0)
        return out;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = &out.Pixels[static_cast<std::size_t>(y) * width];
        switch (mode) {
        case TWallpaperMode::Center: {
            // Odd differences leave the extra pixel on the right and at the bottom.
            const int sy = y - (height - ph) / 2;
            if (sy < 0 || sy >= ph)
                break;
            const int left = (width - pw) / 2;
            for (int x = std::max(0, left); x < std::min(width, left + pw); ++x)
                row[x] = picture.At(x - left, sy);
            break;
        }
        case TWallpaperMode::Tile:
            for (int x = 0; x < width; ++x)
                row[x] = picture.At(x % pw, y % ph);
            break;
        case TWallpaperMode::Stretch: {
            const int sy = static_cast<int>((2LL * y + 1) * ph / (2LL * height));
            for (int x = 0; x < width; ++x)
                row[x] = picture.At(static_cast<int>((2LL * x + 1) * pw / (2LL * width)), sy);
            break;
        }
        }
    }
    return out;
}

bool ReadWallpaperImage(std::string_view file, TWallpaperImage& picture)
{
    QImage image;
    try {
        image = ReadBmp(file);
    } catch (const Exception&) {
        return false;
    }
    TWallpaperImage read;
    read.Width = image.width();
    read.Height = image.height();
    read.Pixels.resize(static_cast<std::size_t>(read.Width) * read.Height);
    for (int y = 0; y < read.Height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < read.Width; ++x)
            read.Pixels[static_cast<std::size_t>(y) * read.Width + x] = row[x] & 0xFFFFFF;
    }
    picture = std::move(read);
    return true;
}

}  // namespace minateru
