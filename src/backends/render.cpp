// SPDX-License-Identifier: GPL-2.0-or-later
// Wallpaper rendering per mode. Stretching samples each target pixel's centre, as a
// desktop's plain stretch does; only the whole-screen result matters here.
#include "backends/render.h"

#include "graphics/bmp_reader.h"
#include "graphics/row_pool.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace minateru {

namespace {

// One area's geometry, worked out once for all its rows.
struct TAreaPlan {
    TScreenArea Area;
    const TWallpaperRows* Picture = nullptr;
    TWallpaperMode Mode = TWallpaperMode::Center;
    std::size_t Source = 0;      // the picture's place among the band's sources
    int Left = 0;                // centred: the picture's first column in the area
    int Top = 0;                 // centred: the picture's first row in the area
    std::vector<int> Columns;    // stretched: the source column of each area column
};

TAreaPlan PlanArea(const TAreaPicture& shown)
{
    const TWallpaperRows& picture = *shown.Picture;
    const TScreenArea& area = shown.Area;
    TAreaPlan plan;
    plan.Area = area;
    plan.Picture = shown.Picture;
    plan.Mode = shown.Mode;
    // Odd differences leave the extra pixel on the right and at the bottom.
    plan.Left = (area.Width - picture.Width) / 2;
    plan.Top = (area.Height - picture.Height) / 2;
    if (shown.Mode == TWallpaperMode::Stretch) {
        plan.Columns.resize(static_cast<std::size_t>(std::max(0, area.Width)));
        for (int x = 0; x < area.Width; ++x)
            plan.Columns[static_cast<std::size_t>(x)] =
                static_cast<int>((2LL * x + 1) * picture.Width / (2LL * area.Width));
    }
    return plan;
}

// The picture's row that row y of the area (0 = its top) shows; -1 for none.
int SourceRow(const TAreaPlan& plan, int y)
{
    const int ph = plan.Picture->Height;
    switch (plan.Mode) {
    case TWallpaperMode::Center:
        return y - plan.Top >= 0 && y - plan.Top < ph ? y - plan.Top : -1;
    case TWallpaperMode::Tile:
        return y % ph;
    case TWallpaperMode::Stretch:
        return static_cast<int>((2LL * y + 1) * ph / (2LL * plan.Area.Height));
    }
    return -1;
}

// The area's row from the picture's row source into row, which holds the area's
// width; pixels the picture does not cover are left as they are.
void RenderAreaRow(const uint32_t* source, const TAreaPlan& plan, uint32_t* row)
{
    const int width = plan.Area.Width;
    const int pw = plan.Picture->Width;
    switch (plan.Mode) {
    case TWallpaperMode::Center: {
        const int from = std::max(0, plan.Left);
        const int to = std::min(width, plan.Left + pw);
        if (to > from)
            std::memcpy(row + from, source + (from - plan.Left), static_cast<std::size_t>(to - from) * sizeof(uint32_t));
        return;
    }
    case TWallpaperMode::Tile:
        for (int x = 0; x < width; x += pw)
            std::memcpy(row + x, source, static_cast<std::size_t>(std::min(pw, width - x)) * sizeof(uint32_t));
        return;
    case TWallpaperMode::Stretch: {
        const int* columns = plan.Columns.data();
        for (int x = 0; x < width; ++x)
            row[x] = source[columns[x]];
        return;
    }
    }
}

// One band's view of the picture: the last row it asked for is kept, as stretched
// and shared rows are asked for again.
class TBandRows {
public:
    explicit TBandRows(const TWallpaperRows& picture)
        : picture_(picture), scratch_(static_cast<std::size_t>(picture.Width))
    {
    }
    const uint32_t* Row(int y)
    {
        if (y != y_) {
            row_ = picture_.Row(y, scratch_.data());
            y_ = y;
        }
        return row_;
    }

private:
    const TWallpaperRows& picture_;
    std::vector<uint32_t> scratch_;
    int y_ = -1;
    const uint32_t* row_ = nullptr;
};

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

void RenderWallpaperBand(const TWallpaperRows& picture, TWallpaperMode mode, int width, int height,
                         const std::vector<TScreenArea>& areas, int first, int last, uint32_t* pixels,
                         std::size_t stride, uint32_t background)
{
    std::vector<TAreaPicture> shown;
    for (const TScreenArea& area : areas)
        shown.push_back({area, &picture, mode});
    RenderAreasBand(shown, width, height, first, last, pixels, stride, background);
}

void RenderAreasBand(const std::vector<TAreaPicture>& areas, int width, int height, int first, int last,
                     uint32_t* pixels, std::size_t stride, uint32_t background)
{
    first = std::max(first, 0);
    last = std::min(last, height);
    if (width <= 0 || first >= last)
        return;
    std::vector<TAreaPlan> plans;
    std::vector<const TWallpaperRows*> pictures;
    for (const TAreaPicture& shown : areas) {
        const TScreenArea& area = shown.Area;
        if (shown.Picture && shown.Picture->Width > 0 && shown.Picture->Height > 0 && area.Width > 0 &&
            area.Height > 0 && area.X < width && area.Y < height && area.X + area.Width > 0 &&
            area.Y + area.Height > 0) {
            plans.push_back(PlanArea(shown));
            const auto known = std::find(pictures.begin(), pictures.end(), shown.Picture);
            plans.back().Source = static_cast<std::size_t>(known - pictures.begin());
            if (known == pictures.end())
                pictures.push_back(shown.Picture);
        }
    }
    ForRowBands(last - first, static_cast<std::size_t>(width), [&](int from, int to) {
        std::vector<uint32_t> scratch;
        // Each picture's last row, in the order of pictures.
        std::vector<std::unique_ptr<TBandRows>> sources;
        for (const TWallpaperRows* picture : pictures)
            sources.push_back(std::make_unique<TBandRows>(*picture));
        for (int y = first + from; y < first + to; ++y) {
            uint32_t* row = pixels + static_cast<std::size_t>(y - first) * stride;
            std::fill(row, row + width, background);
            for (const TAreaPlan& plan : plans) {
                const TScreenArea& a = plan.Area;
                if (y < a.Y || y >= a.Y + a.Height)
                    continue;
                const int sy = SourceRow(plan, y - a.Y);
                if (sy < 0)
                    continue;
                const uint32_t* source = sources[plan.Source]->Row(sy);
                if (a.X >= 0 && a.X + a.Width <= width) {
                    RenderAreaRow(source, plan, row + a.X);
                    continue;
                }
                // An area past the screen's edge: only its visible part is copied.
                scratch.assign(static_cast<std::size_t>(a.Width), background);
                RenderAreaRow(source, plan, scratch.data());
                const int from = std::max(0, a.X);
                const int to = std::min(width, a.X + a.Width);
                std::copy(scratch.begin() + (from - a.X), scratch.begin() + (to - a.X), row + from);
            }
        }
    });
}

TWallpaperRows RowsOf(const TWallpaperImage& picture)
{
    return {picture.Width, picture.Height, [&picture](int y, uint32_t*) {
                return picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width;
            }};
}

TWallpaperFile::TWallpaperFile() = default;
TWallpaperFile::~TWallpaperFile() = default;

bool TWallpaperFile::Open(const std::string& path)
{
    if (!file_.Open(path))
        return false;
    // Enough for the headers and the largest colour table of the usual files.
    std::string head(static_cast<std::size_t>(std::min<uint64_t>(file_.Size(), 64 * 1024)), '\0');
    if (!file_.ReadAt(0, head.data(), head.size()))
        return false;
    try {
        auto rows = std::make_unique<TBmpRows>(head, file_.Size());
        if (rows->ReadsRows()) {
            rows_ = std::move(rows);
            rowsInFile_ = true;
            return true;
        }
    } catch (const Exception&) {
        return false;
    }
    bytes_.resize(static_cast<std::size_t>(file_.Size()));
    return file_.ReadAt(0, bytes_.data(), bytes_.size()) && Read(bytes_);
}

bool TWallpaperFile::Read(std::string_view bytes)
{
    try {
        auto rows = std::make_unique<TBmpRows>(bytes);
        TWallpaperImage whole;
        if (!rows->ReadsRows()) {
            const QImage image = ReadBmp(bytes);
            whole.Width = image.width();
            whole.Height = image.height();
            whole.Pixels.resize(static_cast<std::size_t>(whole.Width) * whole.Height);
            for (int y = 0; y < whole.Height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
                for (int x = 0; x < whole.Width; ++x)
                    whole.Pixels[static_cast<std::size_t>(y) * whole.Width + x] = row[x] & 0xFFFFFF;
            }
            rows.reset();
        }
        rows_ = std::move(rows);
        rowsInFile_ = false;
        whole_ = std::move(whole);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

TWallpaperRows TWallpaperFile::Rows() const
{
    if (!rows_)
        return RowsOf(whole_);
    const TBmpRows* rows = rows_.get();
    auto opaque = [rows](uint32_t* pixels) {
        for (int x = 0; x < rows->Width(); ++x)
            pixels[x] &= 0xFFFFFF;
        return static_cast<const uint32_t*>(pixels);
    };
    if (!rowsInFile_)
        return {rows->Width(), rows->Height(), [rows, opaque](int y, uint32_t* scratch) {
                    rows->Row(y, scratch);
                    return opaque(scratch);
                }};
    return {rows->Width(), rows->Height(), [this, rows, opaque](int y, uint32_t* scratch) {
                // Each thread reads into a row of its own, kept for its next row.
                thread_local std::vector<unsigned char> bytes;
                bytes.resize(rows->RowBytes());
                if (!file_.ReadAt(rows->RowOffset(y), bytes.data(), bytes.size())) {
                    failed_ = true;
                    std::fill(scratch, scratch + rows->Width(), 0u);
                    return static_cast<const uint32_t*>(scratch);
                }
                rows->DecodeRow(bytes.data(), scratch);
                return opaque(scratch);
            }};
}

}  // namespace minateru
