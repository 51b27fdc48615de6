// SPDX-License-Identifier: GPL-2.0-or-later
// The resampler. The sample point of target pixel x is x × scale, the image of the
// pixel's top-left corner, so the top row and left column reach outside the source
// and come out darker; that look is part of the definition.
#include "imaging/resample.h"

#include "imaging/geometry.h"
#include "imaging/resample_fast.h"
#include "platform/core/arith.h"
#include "platform/core/errors.h"

#include <cmath>

namespace minateru {

namespace {

constexpr std::string_view ProgressPattern = "線形補完処理中 %d %%";

int32_t Floor(double value)
{
    return static_cast<int32_t>(std::floor(value));
}

void Report(const TBitmapEx& bitmap, const std::string& text)
{
    if (bitmap.OnProgress)
        bitmap.OnProgress(text);
}

void ReportRow(const TBitmapEx& bitmap, int32_t y, int32_t height)
{
    if (bitmap.OnProgress && ((y >> 3) & 1) == 1)
        bitmap.OnProgress(ResampleProgressText(y, height));
}

// The resize to W × H, or to fit them; whiteResize drops the old pixels.
void Resize(TBitmapEx& bitmap, int32_t W, int32_t H, bool keepAspect, bool whiteResize)
{
    if (keepAspect) {
        if (whiteResize) {
            int32_t w = bitmap.Width(), h = bitmap.Height();
            FitSize(W, H, w, h);
            bitmap.SetSizeWhite(w, h);
        } else {
            FitBitmapSize(bitmap, W, H);
        }
    } else if (whiteResize) {
        bitmap.SetSizeWhite(W, H);
    } else {
        bitmap.SetWidth(W);
        bitmap.SetHeight(H);
    }
}

// Steps 1 to 3: the working copy, the resize, the scale factors.
void Prepare(TBitmapEx& bitmap, TBitmapEx& copy, int32_t W, int32_t H, bool keepAspect, bool whiteResize,
             double& sx, double& sy)
{
    copy.Assign(bitmap);
    Resize(bitmap, W, H, keepAspect, whiteResize);
    sx = DivFloat(static_cast<double>(copy.Width()), static_cast<double>(bitmap.Width()));
    sy = DivFloat(static_cast<double>(copy.Height()), static_cast<double>(bitmap.Height()));
}

}  // namespace

std::string ResampleProgressText(int32_t y, int32_t height)
{
    return FormatInt(ProgressPattern, Div32(Mul32(y, 100), height));
}

void SampleBilinear(const TBitmap& source, TRGBValues& V, double X, double Y)
{
    const int32_t cx = Floor(X * 1024), cy = Floor(Y * 1024);
    const TRect sampleBox = {cx - 512, cy - 512, cx + 512, cy + 512};
    const int32_t ix = Floor(X - 0.5), iy = Floor(Y - 0.5);
    const int32_t bx = static_cast<int32_t>(static_cast<uint32_t>(ix) << 10);
    const int32_t by = static_cast<int32_t>(static_cast<uint32_t>(iy) << 10);
    struct {
        int32_t x, y;
        TRect box;
    } const neighbours[4] = {
        {ix, iy, {bx, by, bx + 1024, by + 1024}},
        {ix + 1, iy, {bx + 1024, by, bx + 2048, by + 1024}},
        {ix, iy + 1, {bx, by + 1024, bx + 1024, by + 2048}},
        {ix + 1, iy + 1, {bx + 1024, by + 1024, bx + 2048, by + 2048}},
    };
    int32_t sr = 0, sg = 0, sb = 0;
    for (const auto& n : neighbours) {
        int32_t r, g, b;
        SplitColor(GetPixelColor(source, n.x, n.y), r, g, b);
        const int32_t w = RectOverlapArea(n.box, sampleBox);
        sr += w * r;
        sg += w * g;
        sb += w * b;
    }
    V.R = static_cast<int32_t>(static_cast<uint32_t>(sr) >> 20);
    V.G = static_cast<int32_t>(static_cast<uint32_t>(sg) >> 20);
    V.B = static_cast<int32_t>(static_cast<uint32_t>(sb) >> 20);
}

void ResampleBitmapLiteral(TBitmapEx& bitmap, int32_t W, int32_t H, bool keepAspect)
{
    TBitmapEx copy;
    double sx, sy;
    Prepare(bitmap, copy, W, H, keepAspect, false, sx, sy);
    const int32_t height = bitmap.Height();
    for (int32_t y = 0; y < height; ++y) {
        ReportRow(bitmap, y, height);
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            TRGBValues v;
            SampleBilinear(copy, v, x * sx, y * sy);
            SetPixelRGB(bitmap, x, y, v);
        }
    }
    Report(bitmap, std::string(ResampleDoneText));
}

void ResampleBitmap(TBitmapEx& bitmap, int32_t W, int32_t H, bool keepAspect)
{
    // The fast path overwrites every pixel, so the resize need not carry the old
    // pixels over; the size, the format and the failures are those of the literal path.
    if (!CanResampleFast(bitmap)) {
        ResampleBitmapLiteral(bitmap, W, H, keepAspect);
        return;
    }
    TBitmapEx copy;
    double sx, sy;
    Prepare(bitmap, copy, W, H, keepAspect, true, sx, sy);
    const int32_t height = bitmap.Height();
    ResampleFast(copy, bitmap, sx, sy, [&](int32_t y) { ReportRow(bitmap, y, height); });
    Report(bitmap, std::string(ResampleDoneText));
}

void ResampleBitmapFromRows(TBitmapEx& bitmap, TForwardRows& picture, int32_t W, int32_t H, bool keepAspect,
                            TRowSink* sink)
{
    Resize(bitmap, W, H, keepAspect, true);
    const double sx = DivFloat(static_cast<double>(picture.Width()), static_cast<double>(bitmap.Width()));
    const double sy = DivFloat(static_cast<double>(picture.Height()), static_cast<double>(bitmap.Height()));
    const int32_t height = bitmap.Height();
    // Every pixel is written, so the result need not be made white first; the
    // bitmap then takes it over without a copy.
    QImage result(bitmap.Width(), height, QImage::Format_RGB32);
    if (result.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    TSinkBands bands(sink);
    ResampleFastRows(picture, result, sx, sy, [&](int32_t y) {
        ReportRow(bitmap, y, height);
        bands.Finished(result, y);
    });
    bands.Finished(result, height);
    const TImageGraphic resampled(std::move(result));
    bitmap.Draw(0, 0, &resampled);
    Report(bitmap, std::string(ResampleDoneText));
}

}  // namespace minateru
