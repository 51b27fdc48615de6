// SPDX-License-Identifier: GPL-2.0-or-later
// Whole pictures from the renderer and the file reader, which the back end itself
// only ever takes a band of rows at a time: small checks compare them at once.
#pragma once

#include "backends/render.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace minateru {

// Pixels rows top-down; colours 0x00RRGGBB where they come from a file.
struct TWallpaperImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// The rows of a picture held whole, which must outlive them.
inline TMemoryRows RowsOf(const TWallpaperImage& picture)
{
    return TMemoryRows(picture.Pixels.data(), picture.Width, picture.Height, static_cast<std::size_t>(picture.Width));
}

// The screen with one area that covers it.
inline TWallpaperImage RenderWallpaper(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                                       uint32_t background = 0)
{
    TWallpaperImage out;
    if (width <= 0 || height <= 0)
        return out;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * height);
    RenderWallpaperBand(RowsOf(picture), mode, width, height, {TScreenArea{0, 0, width, height}}, 0, height,
                        out.Pixels.data(), static_cast<std::size_t>(width), background);
    return out;
}

// The colours of the wallpaper file's pixels, as TWallpaperFile gives them. False for
// a file the BMP reader refuses; picture untouched then.
inline bool ReadWallpaperImage(std::string_view file, TWallpaperImage& picture)
{
    TWallpaperFile read;
    if (!read.Read(std::string(file)))
        return false;
    const TRandomRows& rows = read.Rows();
    TWallpaperImage whole;
    whole.Width = rows.Width();
    whole.Height = rows.Height();
    whole.Pixels.resize(static_cast<std::size_t>(whole.Width) * whole.Height);
    for (int y = 0; y < whole.Height; ++y) {
        uint32_t* out = whole.Pixels.data() + static_cast<std::size_t>(y) * whole.Width;
        const TPixel* row = rows.Row(y, out);
        for (int x = 0; x < whole.Width; ++x)
            out[x] = row[x] & 0xFFFFFFu;
    }
    picture = std::move(whole);
    return true;
}

}  // namespace minateru
