// SPDX-License-Identifier: GPL-2.0-or-later
// The composer. The bitmap starts at the picture's size in the display's format, so
// the picture is held at the display's precision before any scaling; style 0 instead
// stretches the picture's own graphic, so that precision does not reach it.
#include "composition/composer.h"

#include "composition/bmp_writer.h"
#include "graphics/rows/image_rows.h"
#include "graphics/stretch/stretch.h"
#include "imaging/geometry.h"
#include "imaging/resample.h"
#include "platform/core/arith.h"
#include "platform/core/errors.h"

#include <memory>

namespace minateru {

namespace {

class TBusyCursor {
public:
    explicit TBusyCursor(const TBusyCursorHook& hook) : hook_(hook)
    {
        if (hook_)
            hook_(true);
    }
    ~TBusyCursor()
    {
        if (hook_)
            hook_(false);
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    const TBusyCursorHook& hook_;
};

// A fitted side is at least one pixel: a picture far wider or taller than the screen,
// or any picture that is not square on a screen of one pixel, would otherwise fit to
// nothing.
int32_t AtLeastOne(int32_t side)
{
    return side < 1 ? 1 : side;
}

// The fit rule; the side that keeps the picture's proportion is set first.
void FitForStretch(TBitmap& bitmap, int32_t sw, int32_t sh)
{
    const int32_t w = bitmap.Width(), h = bitmap.Height();
    const int32_t t = Div32(Mul32(h, sw), w);
    if (t > sh) {
        bitmap.SetWidth(AtLeastOne(Div32(Mul32(w, sh), h)));
        bitmap.SetHeight(sh);
    } else {
        bitmap.SetHeight(AtLeastOne(t));
        bitmap.SetWidth(sw);
    }
}

// The resampler's fit of the picture into the screen, as it makes it (an empty
// picture raises its division by zero), with the same floor of one pixel.
void FitForResample(const TBitmap& bitmap, int32_t sw, int32_t sh, int32_t& w, int32_t& h)
{
    w = bitmap.Width();
    h = bitmap.Height();
    FitSize(sw, sh, w, h);
    w = AtLeastOne(w);
    h = AtLeastOne(h);
}

// Styles 0 and 4 read each row of the picture once, from the top, so a picture
// that can hand its rows over as they decode is never held whole. Style 4 needs
// the 32-bit device format for that, where the bitmap's copy adds no rounding.
// Null where the composition takes the whole picture.
std::unique_ptr<TForwardRows> RowsFor(const TGraphic& picture, TDisplayStyle style, bool device32)
{
    const bool resampled = style == dsFitCenterHQ && device32;
    if (style != dsFitCenter && !resampled)
        return nullptr;
    if (std::unique_ptr<TForwardRows> rows = picture.Rows())
        return rows;
    // A picture with transparency would be flattened over white into a bitmap of its
    // own size before the resampler's working copy; flattened a band at a time as the
    // resampler reads it instead, it costs no more than an opaque one, which the
    // bitmap shares.
    if (resampled) {
        const QImage& full = picture.FullImage();
        if (!full.isNull() && full.format() != QImage::Format_RGB32)
            return std::make_unique<TRowsOverWhite>(full);
    }
    return nullptr;
}

// A scalable picture in a fit style is drawn at the fitted size, as sharp as it can
// be there, instead of scaled from its pixels; style 4 ends as a resampling does.
void ComposeDrawnAtFit(TBitmapEx& bitmap, const TGraphic& picture, TDisplayStyle style, int32_t sw, int32_t sh,
                       const TBusyCursorHook& cursor)
{
    int32_t w, h;
    if (style == dsFitCenter) {
        FitForStretch(bitmap, sw, sh);
        w = bitmap.Width();
        h = bitmap.Height();
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    } else {
        FitForResample(bitmap, sw, sh, w, h);
    }
    const TBusyCursorHook none;
    TBusyCursor busy(style == dsFitCenterHQ ? cursor : none);
    const TImageGraphic drawn(picture.DrawnAt(w, h));
    bitmap.SetSizeWhite(w, h);
    bitmap.Draw(0, 0, &drawn);
    if (style == dsFitCenterHQ && bitmap.OnProgress)
        bitmap.OnProgress(std::string(ResampleDoneText));
}

}  // namespace

void ComposeWallpaperBitmap(TBitmapEx& bitmap, const TGraphic* picture, TDisplayStyle style, int screenWidth,
                            int screenHeight, const TBusyCursorHook& cursor, TRowSink* sink)
{
    const int pictureWidth = picture ? picture->Width() : 0;
    const int pictureHeight = picture ? picture->Height() : 0;
    const bool hasPixels = picture && !picture->Empty();
    bitmap.SetWidth(pictureWidth);
    bitmap.SetHeight(pictureHeight);
    if (hasPixels && picture->Scalable() && (style == dsFitCenter || style == dsFitCenterHQ)) {
        ComposeDrawnAtFit(bitmap, *picture, style, screenWidth, screenHeight, cursor);
        return;
    }
    std::unique_ptr<TForwardRows> rows = hasPixels ? RowsFor(*picture, style, bitmap.IsDevice32()) : nullptr;
    if (style == dsFitCenter) {
        // The stretch reads the picture itself and covers every pixel, so the bitmap
        // stays without pixels until then: no picture-sized copy, no resize copies,
        // no 24-bit conversion. Only the decode, and its error, keeps its place.
        if (hasPixels && !rows)
            (void)picture->FullImage();
        FitForStretch(bitmap, screenWidth, screenHeight);
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        if (!rows) {
            bitmap.StretchDraw(QRect(0, 0, bitmap.Width(), bitmap.Height()), picture);
        } else if (bitmap.Width() > 0 && bitmap.Height() > 0) {
            const TImageGraphic stretched(
                AreaAverageStretchRows(*rows, bitmap.Width(), bitmap.Height(), QImage::Format_BGR888, sink));
            rows.reset();
            bitmap.Draw(0, 0, &stretched);
        }
    } else if (!rows) {
        bitmap.Draw(0, 0, picture);
    }
    if (style == dsFitCenterHQ) {
        TBusyCursor busy(cursor);
        int32_t w, h;
        FitForResample(bitmap, screenWidth, screenHeight, w, h);
        if (rows)
            ResampleBitmapFromRows(bitmap, *rows, w, h, false, sink);
        else
            ResampleBitmap(bitmap, w, h, false);
    }
    // Nothing to write: a picture without pixels.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
}

void ComposeWallpaper(const TGraphic* picture, TDisplayStyle style, int screenWidth, int screenHeight,
                      const std::string& destination, const TProgressTextEvent& onProgress,
                      const TBusyCursorHook& cursor)
{
    TBitmapEx bitmap;
    bitmap.OnProgress = onProgress;
    // Rows the resampler finishes are written while it makes the next; where that
    // could not be done, the whole bitmap is saved afterwards, as it always was.
    TBMPRowStream stream(destination);
    ComposeWallpaperBitmap(bitmap, picture, style, screenWidth, screenHeight, cursor, &stream);
    if (!stream.Finish(bitmap))
        SaveBitmapFile(bitmap, destination);
}

}  // namespace minateru
