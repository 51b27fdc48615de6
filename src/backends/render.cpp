// Wallpaper rendering per mode. Stretching samples each target pixel's centre, as a
// desktop's plain stretch does; only the whole-screen result matters here.
#include "backends/render.h"

#include "graphics/bmp_reader.h"
#include "graphics/row_pool.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>

namespace minateru {

namespace {

// One area's geometry, worked out once for all its rows.
struct TAreaPlan {
    TScreenArea Area;
    int Left = 0;                // centred: the picture's first column in the area
    int Top = 0;                 // centred: the picture's first row in the area
    std::vector<int> Columns;    // stretched: the source column of each area column
};

TAreaPlan PlanArea(const TWallpaperImage& picture, TWallpaperMode mode, const TScreenArea& area)
{
    TAreaPlan plan;
    plan.Area = area;
    // Odd differences leave the extra pixel on the right and at the bottom.
    plan.Left = (area.Width - picture.Width) / 2;
    plan.Top = (area.Height - picture.Height) / 2;
    if (mode == TWallpaperMode::Stretch) {
        plan.Columns.resize(static_cast<std::size_t>(std::max(0, area.Width)));
        for (int x = 0; x < area.Width; ++x)
            plan.Columns[static_cast<std::size_t>(x)] =
                static_cast<int>((2LL * x + 1) * picture.Width / (2LL * area.Width));
    }
    return plan;
}

// Row y of the area (0 = its top) into row, which holds the area's width; pixels
// the picture does not cover are left as they are.
void RenderAreaRow(const TWallpaperImage& picture, TWallpaperMode mode, const TAreaPlan& plan, int y, uint32_t* row)
{
    const int width = plan.Area.Width;
    const int height = plan.Area.Height;
    const int pw = picture.Width;
    const int ph = picture.Height;
    switch (mode) {
    case TWallpaperMode::Center: {
        const int sy = y - plan.Top;
        if (sy < 0 || sy >= ph)
            return;
        const int from = std::max(0, plan.Left);
        const int to = std::min(width, plan.Left + pw);
        if (to > from)
            std::memcpy(row + from, &picture.Pixels[static_cast<std::size_t>(sy) * pw + (from - plan.Left)],
                        static_cast<std::size_t>(to - from) * sizeof(uint32_t));
        return;
    }
    case TWallpaperMode::Tile: {
        const uint32_t* source = &picture.Pixels[static_cast<std::size_t>(y % ph) * pw];
        for (int x = 0; x < width; x += pw)
            std::memcpy(row + x, source, static_cast<std::size_t>(std::min(pw, width - x)) * sizeof(uint32_t));
        return;
    }
    case TWallpaperMode::Stretch: {
        const int sy = static_cast<int>((2LL * y + 1) * ph / (2LL * height));
        const uint32_t* source = &picture.Pixels[static_cast<std::size_t>(sy) * pw];
        const int* columns = plan.Columns.data();
        for (int x = 0; x < width; ++x)
            row[x] = source[columns[x]];
        return;
    }
    }
}

}  // namespace

void ForRowBands(int count, std::size_t costPerRow, const std::function<void(int first, int last)>& rows)
{
    if (count <= 0)
        return;
    // Below about a million pixels a thread costs more than it saves.
    constexpr std::size_t kWorthABand = std::size_t{1} << 20;
    const std::size_t total = static_cast<std::size_t>(count) * std::max<std::size_t>(costPerRow, 1);
    const int bands = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(RowThreads()), total / kWorthABand + 1, static_cast<std::size_t>(count)}));
    ForEachRowBand(count, (count + bands - 1) / bands, rows);
}

void RenderWallpaperAreas(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                          const std::vector<TScreenArea>& areas, uint32_t* pixels, std::size_t stride,
                          uint32_t background)
{
    if (width <= 0 || height <= 0)
        return;
    const bool hasPicture = picture.Width > 0 && picture.Height > 0;
    std::vector<TAreaPlan> plans;
    for (const TScreenArea& area : areas)
        if (hasPicture && area.Width > 0 && area.Height > 0 && area.X < width && area.Y < height &&
            area.X + area.Width > 0 && area.Y + area.Height > 0)
            plans.push_back(PlanArea(picture, mode, area));
    ForRowBands(height, static_cast<std::size_t>(width), [&](int first, int last) {
        std::vector<uint32_t> scratch;
        for (int y = first; y < last; ++y) {
            uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
            std::fill(row, row + width, background);
            for (const TAreaPlan& plan : plans) {
                const TScreenArea& a = plan.Area;
                if (y < a.Y || y >= a.Y + a.Height)
                    continue;
                if (a.X >= 0 && a.X + a.Width <= width) {
                    RenderAreaRow(picture, mode, plan, y - a.Y, row + a.X);
                    continue;
                }
                // An area past the screen's edge: only its visible part is copied.
                scratch.assign(static_cast<std::size_t>(a.Width), background);
                RenderAreaRow(picture, mode, plan, y - a.Y, scratch.data());
                const int from = std::max(0, a.X);
                const int to = std::min(width, a.X + a.Width);
                std::copy(scratch.begin() + (from - a.X), scratch.begin() + (to - a.X), row + from);
            }
        }
    });
}

TWallpaperImage RenderWallpaper(const TWallpaperImage& picture, TWallpaperMode mode, int width, int height,
                                uint32_t background)
{
    TWallpaperImage out;
    if (width <= 0 || height <= 0)
        return out;
    out.Width = width;
    out.Height = height;
    out.Pixels.resize(static_cast<std::size_t>(width) * height);
    RenderWallpaperAreas(picture, mode, width, height, {TScreenArea{0, 0, width, height}}, out.Pixels.data(),
                         static_cast<std::size_t>(width), background);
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
