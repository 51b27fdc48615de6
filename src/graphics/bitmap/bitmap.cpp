// SPDX-License-Identifier: GPL-2.0-or-later
// TBitmap on a QImage: Format_RGB32 memory is the 32-bit device format, BGR888 the
// 24-bit format; shallower displays get RGB555 or a fixed palette. Copies share the
// pixels until one side writes, which keeps Assign and whole-picture draws cheap.
#include "graphics/bitmap/bitmap.h"

#include "graphics/bitmap/palette.h"
#include "graphics/display/display.h"
#include "graphics/rows/image_rows.h"
#include "graphics/stretch/stretch.h"
#include "platform/core/errors.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace minateru {

namespace {

// Keeps a picture in one storage format, chosen from the pixel format and the device depth, and
// draws graphics into it. white_ set with image_ null means a white picture not yet allocated;
// with white_ clear, image_ holds the real pixels. Resize sets that pending white, and Materialize
// turns it into pixels before a read or a partial drawing, while a drawing that covers everything
// replaces image_ without it. Code that copies raw rows relies on image_ having StorageFormat.
// Display depths round up to a device depth: 24 to 32, 15 to 16.
int DeviceDepthFor(int displayDepth)
{
    if (displayDepth > 16)
        return 32;
    if (displayDepth > 8)
        return 16;
    if (displayDepth > 4)
        return 8;
    if (displayDepth > 1)
        return 4;
    return 1;
}

// The 8, 4 and 1 bit depths all keep one index byte per pixel, so they share the default.
int BytesPerPixel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
        return 4;
    case QImage::Format_BGR888:
        return 3;
    case QImage::Format_RGB555:
        return 2;
    default:
        return 1;
    }
}

[[noreturn]] void RaiseOutOfMemory()
{
    throw EOutOfMemory(std::string(Msg::OutOfMemory));
}

// Between the two true-colour formats by hand: Qt converts large images on worker
// threads, and the composer stays on the caller's thread.
QImage ConvertTrueColour(const QImage& image, QImage::Format format)
{
    QImage out(image.size(), format);
    if (out.isNull())
        RaiseOutOfMemory();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.constScanLine(y);
        uint8_t* o = out.scanLine(y);
        if (format == QImage::Format_BGR888) {
            for (int x = 0; x < w; ++x, in += 4, o += 3) {
                o[0] = in[0];
                o[1] = in[1];
                o[2] = in[2];
            }
        } else {
            // Both formats hold blue, green, red in this order in memory, so only the fourth byte
            // differs, and Format_RGB32 requires it to be 0xFF. The input must be BGR888 here,
            // which the test in InStorageFormat ensures.
            for (int x = 0; x < w; ++x, in += 3, o += 4) {
                o[0] = in[0];
                o[1] = in[1];
                o[2] = in[2];
                o[3] = 0xFF;
            }
        }
    }
    return out;
}

}  // namespace

TBitmap::TBitmap() : deviceDepth_(DeviceDepthFor(DisplayColorDepth())) {}

QImage::Format TBitmap::StorageFormat() const
{
    // The 24-bit format overrides the device depth, so it is tested first.
    if (format_ == TPixelFormat::pf24bit)
        return QImage::Format_BGR888;
    if (deviceDepth_ == 32)
        return QImage::Format_RGB32;
    if (deviceDepth_ == 16)
        return QImage::Format_RGB555;
    return QImage::Format_Indexed8;
}

int TBitmap::BitsPerPixel() const
{
    return format_ == TPixelFormat::pf24bit ? 24 : deviceDepth_;
}

void TBitmap::SetWidth(int width)
{
    if (width != width_)
        Resize(width, height_, true);
}

void TBitmap::SetHeight(int height)
{
    if (height != height_)
        Resize(width_, height, true);
}

void TBitmap::SetSizeWhite(int width, int height)
{
    Resize(width, height, false);
}

// A negative side throws before any member changes. A side of 0 drops the pixels for good: width 0
// and then 10 gives a white picture, not the old one.
void TBitmap::Resize(int width, int height, bool keep)
{
    if (width < 0 || height < 0)
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    const QImage old = keep ? image_ : QImage();
    width_ = width;
    height_ = height;
    image_ = QImage();
    white_ = width > 0 && height > 0;
    // Without old pixels, because they were not wanted or were themselves pending white, the
    // white_ mark is the whole result.
    if (!white_ || old.isNull())
        return;
    // Only what the old pixels do not cover is filled white.
    const QImage::Format format = StorageFormat();
    QImage image(width, height, format);
    if (image.isNull())
        RaiseOutOfMemory();
    // Index bytes are copied as they are, so the new image needs the table they point into.
    if (format == QImage::Format_Indexed8)
        image.setColorTable(old.colorTable());
    const int rows = std::min(height, old.height());
    const int kept = std::min(width, old.width());
    const int bpp = BytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.scanLine(y);
        // Growing 4 × 2 to 6 × 3 keeps 4 pixels in rows 0 and 1 and whitens the 2 after them; row
        // 2 is white from pixel 0.
        const int from = y < rows ? kept : 0;
        if (y < rows)
            std::memcpy(row, old.constScanLine(y), static_cast<std::size_t>(kept) * bpp);
        FillWhite(row + static_cast<std::size_t>(from) * bpp, width - from);
    }
    image_ = std::move(image);
    white_ = false;
}

void TBitmap::FillWhite(uint8_t* pixels, int count) const
{
    if (count <= 0)
        return;
    switch (StorageFormat()) {
    case QImage::Format_RGB555:
        for (int i = 0; i < count; ++i) {
            // White in 5-5-5 is 0x7FFF, stored low byte first.
            pixels[2 * i] = 0xFF;
            pixels[2 * i + 1] = 0x7F;
        }
        break;
    case QImage::Format_Indexed8:
        std::memset(pixels, NearestPaletteIndex(DevicePalette(deviceDepth_), qRgb(255, 255, 255)),
                    static_cast<std::size_t>(count));
        break;
    default:
        std::memset(pixels, 0xFF, static_cast<std::size_t>(count) * BytesPerPixel(StorageFormat()));
        break;
    }
}

// Const reads reach this through Materialize, hence the mutable members. They change only after
// the fill, so a failed allocation leaves the picture pending white.
void TBitmap::AllocateWhite() const
{
    const QImage::Format format = StorageFormat();
    QImage image(width_, height_, format);
    if (image.isNull())
        RaiseOutOfMemory();
    if (format == QImage::Format_Indexed8)
        image.setColorTable(DevicePalette(deviceDepth_));
    for (int y = 0; y < height_; ++y)
        FillWhite(image.scanLine(y), width_);
    image_ = std::move(image);
    white_ = false;
}

// The device depth is taken over too, so that StorageFormat still matches the shared image.
void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this)
        return;
    width_ = other.width_;
    height_ = other.height_;
    deviceDepth_ = other.deviceDepth_;
    format_ = other.format_;
    white_ = other.white_;
    image_ = other.image_;
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_)
        return;
    format_ = format;
    // Pending white needs no conversion, since AllocateWhite asks for the storage format when it
    // runs.
    if (!white_ && !image_.isNull())
        SetStorage(image_);
}

// Converts an image to this bitmap's storage format and keeps it.
void TBitmap::SetStorage(QImage image)
{
    image_ = InStorageFormat(std::move(image));
}

// Converting to indices uses the device palette, the same table AllocateWhite sets, so PaintImage
// can copy the resulting bytes straight into image_. A null result is taken as a failed
// allocation.
QImage TBitmap::InStorageFormat(QImage image) const
{
    const QImage::Format format = StorageFormat();
    auto trueColour = [](QImage::Format f) { return f == QImage::Format_RGB32 || f == QImage::Format_BGR888; };
    if (trueColour(format) && trueColour(image.format()) && image.format() != format)
        image = ConvertTrueColour(image, format);
    else if (format == QImage::Format_Indexed8)
        image = image.convertToFormat(format, DevicePalette(deviceDepth_), Qt::ThresholdDither);
    else if (image.format() != format)
        image = image.convertToFormat(format);
    if (image.isNull())
        RaiseOutOfMemory();
    return image;
}

// The non-const scanLine first gives this bitmap its own pixels if they are shared, so writes
// leave other holders alone; the const version reads without that copy.
uint8_t* TBitmap::ScanLine(int y)
{
    Materialize();
    return image_.scanLine(y);
}

const uint8_t* TBitmap::ScanLine(int y) const
{
    Materialize();
    return image_.constScanLine(y);
}

TColor TBitmap::GetPixel(int x, int y) const
{
    Materialize();
    switch (image_.format()) {
    case QImage::Format_RGB32:
        return ColorFromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
    case QImage::Format_BGR888: {
        const uint8_t* p = image_.constScanLine(y) + 3 * x;
        return RGBColor(p[2], p[1], p[0]);
    }
    default:
        // pixel() looks an index up in the colour table and widens 5-5-5 to 8 bits a channel.
        return ColorFromQRgb(image_.pixel(x, y));
    }
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    // A negative value names a system colour, so it has to be resolved before its bytes can be
    // split into channels.
    const TColor c = ColorToRGB(color);
    Materialize();
    switch (image_.format()) {
    case QImage::Format_RGB32:
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = QRgbFromColor(c);
        break;
    case QImage::Format_BGR888: {
        uint8_t* p = image_.scanLine(y) + 3 * x;
        // TColor has red in the low byte while the row starts with blue: RGBColor(10, 20, 30) is
        // stored as 30, 20, 10.
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        break;
    }
    case QImage::Format_Indexed8:
        // For an indexed image setPixel takes an index, not a colour.
        image_.setPixel(x, y, static_cast<uint>(NearestPaletteIndex(image_.colorTable(), QRgbFromColor(c))));
        break;
    default:
        image_.setPixel(x, y, QRgbFromColor(c));
        break;
    }
}

void TBitmap::Draw(int x, int y, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty() || !HasPixels())
        return;
    const QImage& source = graphic->FullImage();
    if (source.isNull())
        return;
    // A picture that covers the whole bitmap in its own format is shared, not copied.
    if (x == 0 && y == 0 && source.size() == QSize(width_, height_) && source.format() == StorageFormat() &&
        source.format() != QImage::Format_Indexed8) {
        // The shared formats have no alpha, so taking the image over gives what painting would.
        // Indexed images are kept out because equal formats can still have different palettes.
        image_ = source;
        white_ = false;
        return;
    }
    PaintImage(x, y, source);
}

void TBitmap::PaintImage(int x, int y, const QImage& source)
{
    // Pending white must become pixels first, as it shows through transparent parts and around the
    // source.
    Materialize();
    if (image_.format() == QImage::Format_RGB32) {
        QPainter painter(&image_);
        painter.drawImage(x, y, source);
        return;
    }
    // Other formats are drawn on through 32 bits a band of rows at a time, so that no
    // picture-sized canvas is held beside the picture and the bitmap. Drawing and
    // converting go pixel by pixel, so the bands give what one canvas would.
    constexpr int BandRows = 64;
    // Only rows the source touches are visited. With y = -10, a source of 100 rows and a bitmap of
    // 200, the bands are rows 0-63 and 64-89, with the source drawn at -10 and then at -74.
    for (int y0 = std::max(0, y); y0 < std::min(height_, y + source.height()); y0 += BandRows) {
        const int rows = std::min({BandRows, height_ - y0, y + source.height() - y0});
        QImage canvas = image_.copy(0, y0, width_, rows).convertToFormat(QImage::Format_RGB32);
        if (canvas.isNull())
            RaiseOutOfMemory();
        {
            // The block ends the painter before the canvas is moved away.
            QPainter painter(&canvas);
            painter.drawImage(x, y - y0, source);
        }
        const QImage band = InStorageFormat(std::move(canvas));
        // The band spans the full width in the storage format, so whole rows go back, including
        // the pixels beside the source.
        const std::size_t bytes = static_cast<std::size_t>(std::min(band.bytesPerLine(), image_.bytesPerLine()));
        for (int r = 0; r < rows; ++r)
            std::memcpy(image_.scanLine(y0 + r), band.constScanLine(r), bytes);
    }
}

void TBitmap::StretchDraw(const QRect& rect, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty() || !HasPixels() || rect.isEmpty())
        return;
    const QImage& source = graphic->FullImage();
    if (source.isNull())
        return;
    // Only a full replacement can be stretched straight to 24 bits; a part goes through
    // PaintImage, which works in 32.
    const bool whole = rect == QRect(0, 0, width_, height_);
    const QImage::Format format =
        whole && StorageFormat() == QImage::Format_BGR888 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    QImage stretched;
    // Either way the result is opaque, so unlike in Draw nothing below shows through.
    if (source.format() == QImage::Format_RGB32) {
        stretched = AreaAverageStretch(source, rect.width(), rect.height(), format);
    } else {
        // Transparent parts are averaged over white.
        TRowsOverWhite rows(source);
        stretched = AreaAverageStretchRows(rows, rect.width(), rect.height(), format);
    }
    if (whole) {
        // Every pixel is replaced, so pending white is cancelled instead of allocated.
        white_ = false;
        SetStorage(std::move(stretched));
    } else {
        // PaintImage clips a rectangle that reaches past the edges.
        PaintImage(rect.x(), rect.y(), stretched);
    }
}

}  // namespace minateru
