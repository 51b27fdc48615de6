// SPDX-License-Identifier: GPL-2.0-or-later
// Wallpaper rendering per mode. Stretching samples each target pixel's centre, as a
// desktop's plain stretch does; only the whole-screen result matters here.
#include "backends/render.h"

#include "graphics/readers/bmp_reader.h"
#include "graphics/rows/row_bands.h"
#include "graphics/stretch/axis.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace minateru {

namespace {

// One area's geometry, worked out once for all its rows.
struct TAreaPlan {
    TScreenArea Area;
    const TRandomRows* Picture = nullptr;
    TWallpaperMode Mode = TWallpaperMode::Center;
    std::size_t Source = 0;  // the picture's place among the band's sources
    int Left = 0;          // centred: the picture's first column in the area
    int Top = 0;           // centred: the picture's first row in the area
    TAxisPlan Columns;     // stretched: the source column of each area column
    TAxisPlan Rows;        // stretched: the source row of each area row
};

TAreaPlan PlanArea(const TAreaPicture& shown)
{
    const TRandomRows& picture = *shown.Picture;
    const TScreenArea& area = shown.Area;
    const TWallpaperMode mode = shown.Mode;
    TAreaPlan plan;
    plan.Area = area;
    plan.Picture = shown.Picture;
    plan.Mode = mode;
    // Odd differences leave the extra pixel on the right and at the bottom.
    plan.Left = (area.Width - picture.Width()) / 2;
    plan.Top = (area.Height - picture.Height()) / 2;
    if (mode == TWallpaperMode::Stretch) {
        plan.Columns = NearestAxis(picture.Width(), area.Width);
        plan.Rows = NearestAxis(picture.Height(), area.Height);
    }
    return plan;
}

// The picture's row that row y of the area (0 = its top) shows; -1 for none.
int SourceRow(const TAreaPlan& plan, int y)
{
    const int ph = plan.Picture->Height();
    switch (plan.Mode) {
    case TWallpaperMode::Center:
        return y - plan.Top >= 0 && y - plan.Top < ph ? y - plan.Top : -1;
    case TWallpaperMode::Tile:
        return y % ph;
    case TWallpaperMode::Stretch:
        return plan.Rows.Pixels[static_cast<std::size_t>(y)].First;
    }
    return -1;
}

// The area's row from the picture's row source into row, which holds the area's
// width; pixels the picture does not cover are left as they are.
void RenderAreaRow(const TPixel* source, const TAreaPlan& plan, TPixel* row)
{
    const int width = plan.Area.Width;
    const int pw = plan.Picture->Width();
    switch (plan.Mode) {
    case TWallpaperMode::Center: {
        const int from = std::max(0, plan.Left);
        const int to = std::min(width, plan.Left + pw);
        if (to > from)
            std::memcpy(row + from, source + (from - plan.Left), static_cast<std::size_t>(to - from) * sizeof(TPixel));
        return;
    }
    case TWallpaperMode::Tile:
        for (int x = 0; x < width; x += pw)
            std::memcpy(row + x, source, static_cast<std::size_t>(std::min(pw, width - x)) * sizeof(TPixel));
        return;
    case TWallpaperMode::Stretch: {
        const TTaps* columns = plan.Columns.Pixels.data();
        for (int x = 0; x < width; ++x)
            row[x] = source[columns[x].First];
        return;
    }
    }
}

// One band's view of the picture: the last row it asked for is kept, as stretched
// and shared rows are asked for again.
class TBandRows {
public:
    explicit TBandRows(const TRandomRows& picture)
        : picture_(picture), scratch_(static_cast<std::size_t>(picture.Width()))
    {
    }
    const TPixel* Row(int y)
    {
        if (y != y_) {
            row_ = picture_.Row(y, scratch_.data());
            y_ = y;
        }
        return row_;
    }

private:
    const TRandomRows& picture_;
    std::vector<TPixel> scratch_;
    int y_ = -1;
    const TPixel* row_ = nullptr;
};

}  // namespace

void RenderWallpaperBand(const TRandomRows& picture, TWallpaperMode mode, int width, int height,
                         const std::vector<TScreenArea>& areas, int first, int last, TPixel* pixels,
                         std::size_t stride, TPixel background)
{
    std::vector<TAreaPicture> shown;
    for (const TScreenArea& area : areas)
        shown.push_back({area, &picture, mode});
    RenderAreasBand(shown, width, height, first, last, pixels, stride, background);
}

void RenderAreasBand(const std::vector<TAreaPicture>& areas, int width, int height, int first, int last,
                     TPixel* pixels, std::size_t stride, TPixel background)
{
    first = std::max(first, 0);
    last = std::min(last, height);
    if (width <= 0 || first >= last)
        return;
    std::vector<TAreaPlan> plans;
    std::vector<const TRandomRows*> pictures;
    for (const TAreaPicture& shown : areas) {
        const TScreenArea& area = shown.Area;
        if (shown.Picture && shown.Picture->Width() > 0 && shown.Picture->Height() > 0 && area.Width > 0 &&
            area.Height > 0 && area.X < width && area.Y < height && area.X + area.Width > 0 &&
            area.Y + area.Height > 0) {
            plans.push_back(PlanArea(shown));
            const auto known = std::find(pictures.begin(), pictures.end(), shown.Picture);
            plans.back().Source = static_cast<std::size_t>(known - pictures.begin());
            if (known == pictures.end())
                pictures.push_back(shown.Picture);
        }
    }
    const int count = last - first;
    ForEachRowBand(count, RowsPerBand(count, static_cast<std::size_t>(width)), [&](int from, int to) {
        std::vector<TPixel> scratch;
        // Each picture's last row, in the order of pictures.
        std::vector<std::unique_ptr<TBandRows>> sources;
        for (const TRandomRows* picture : pictures)
            sources.push_back(std::make_unique<TBandRows>(*picture));
        for (int y = first + from; y < first + to; ++y) {
            TPixel* row = pixels + static_cast<std::size_t>(y - first) * stride;
            std::fill(row, row + width, background);
            for (const TAreaPlan& plan : plans) {
                const TScreenArea& a = plan.Area;
                if (y < a.Y || y >= a.Y + a.Height)
                    continue;
                const int sy = SourceRow(plan, y - a.Y);
                if (sy < 0)
                    continue;
                const TPixel* source = sources[plan.Source]->Row(sy);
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

TWallpaperFile::TWallpaperFile() = default;
TWallpaperFile::~TWallpaperFile() = default;

namespace {

// The rows of a file, or null for one the reader refuses.
std::unique_ptr<TRandomRows> RowsOfFile(const TPictureFile& file)
{
    try {
        return ReadBmpRows(file);
    } catch (const Exception&) {
        return nullptr;
    }
}

}  // namespace

bool TWallpaperFile::Open(const std::string& path)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path))
        return false;
    std::unique_ptr<TRandomRows> rows = RowsOfFile(TPictureFile(std::move(file)));
    if (!rows)
        return false;
    rows_ = std::move(rows);
    return true;
}

bool TWallpaperFile::Read(std::string bytes)
{
    std::unique_ptr<TRandomRows> rows = RowsOfFile(TPictureFile(std::move(bytes)));
    if (!rows)
        return false;
    rows_ = std::move(rows);
    return true;
}

const TRandomRows& TWallpaperFile::Rows() const
{
    static const TMemoryRows none(nullptr, 0, 0, 0);
    if (!rows_)
        return none;
    return *rows_;
}

}  // namespace minateru
