// SPDX-License-Identifier: GPL-2.0-or-later
// TJPEGImage: the header read at load, the full-size decode made on first use and
// kept, and reduced decodes for previews; the decoder's fatal errors become EJPEG.
#include "graphics/jpeg/jpeg.h"

#include "graphics/display/display.h"
#include "graphics/jpeg/jpeg_bands.h"
#include "graphics/jpeg/jpeg_decode.h"
#include "graphics/jpeg/jpeg_limits.h"
#include "graphics/jpeg/jpeg_stream.h"
#include "graphics/picture/orientation.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <vector>

namespace minateru {

struct TJPEGImage::TState {
    TPictureFile file;
    int width = 0;  // as stored
    int height = 0;
    int orientation = kUpright;
    bool decoded = false;
    QImage image;
    // The last reduced decode, its scale, and whether it ended in a fatal error.
    int previewDenom = 0;
    bool previewFailed = false;
    QImage preview;
};

namespace {

// Decodes into a fresh image of the given size. On a fatal error the rows decoded
// so far are kept, the rest stays black, and the error number is returned.
int DecodeInto(const TPictureFile& file, const TJPEGOptions& options, int width, int height, QImage& image)
{
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    std::vector<uint8_t> scratch(static_cast<std::size_t>(width) * 4);
    TJPEGTarget target;
    target.bits = image.bits();
    target.stride = image.bytesPerLine();
    target.width = width;
    target.height = height;
    target.scratch = scratch.data();
    const int code = DecodeJPEGInBands(file, options, &target);
    // The rows the decoder never reached are black, not whatever memory held.
    for (int y = code != 0 ? target.rowsDone : height; y < height; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)), width, 0xFF000000u);
    return code;
}

}  // namespace

TJPEGImage::TJPEGImage() : state_(new TState) {}

TJPEGImage::~TJPEGImage()
{
    delete state_;
}

void TJPEGImage::Load(TPictureFile file)
{
    TJPEGHeader header;
    if (!file.Empty()) {
        if (const int code = ReadJPEGHeader(file, &header))
            RaiseJPEGError(code);
        // Refused before anything of its size is allocated, as every reader does.
        if (const int code = JPEGSizeError(header.width, header.height))
            RaiseJPEGError(code);
        if (const int code = JPEGFileSizeError(file.Size()))
            RaiseJPEGError(code);
    }
    TState fresh;
    if (!file.Empty())
        fresh.orientation = JpegOrientation(file.Head());
    fresh.file = std::move(file);
    fresh.width = header.width;
    fresh.height = header.height;
    *state_ = std::move(fresh);
}

void TJPEGImage::LoadFromData(std::string data)
{
    Load(TPictureFile(std::move(data)));
}

void TJPEGImage::LoadFromFile(const std::string& path)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path))
        throw EFOpenError(FormatText(Msg::FOpenError, {path}));
    Load(TPictureFile(std::move(file)));
}

int TJPEGImage::Width() const
{
    return SwapsSides(state_->orientation) ? state_->height : state_->width;
}

int TJPEGImage::Height() const
{
    return SwapsSides(state_->orientation) ? state_->width : state_->height;
}

const QImage& TJPEGImage::FullImage() const
{
    TState& s = *state_;
    if (s.decoded || s.file.Empty())
        return s.image;
    TJPEGOptions options;
    options.quantize = DisplayColorDepth() <= 8;
    // Decoded once: after a fatal error the partial picture is what later calls get.
    s.decoded = true;
    const int code = DecodeInto(s.file, options, s.width, s.height, s.image);
    s.image = Upright(std::move(s.image), s.orientation);
    if (code)
        RaiseJPEGError(code);
    return s.image;
}

std::unique_ptr<TForwardRows> TJPEGImage::Rows() const
{
    const TState& s = *state_;
    // A picture to be turned upright needs its last rows first.
    if (s.decoded || s.file.Empty() || DisplayColorDepth() <= 8 || s.orientation != kUpright)
        return nullptr;
    TJPEGOptions options;
    int code = 0;
    return OpenJPEGRows(s.file, s.width, s.height, options, code);
}

QImage TJPEGImage::PreviewImage(int width, int height) const
{
    TState& s = *state_;
    if (s.decoded || s.file.Empty() || width <= 0 || height <= 0)
        return FullImage();
    // What a failed decode produced stands at every size, so the error is raised once.
    if (s.previewFailed)
        return s.preview;
    for (int denom = 8; denom >= 2; denom /= 2) {
        TJPEGHeader scaled;
        if (ScaledJPEGSize(s.file, denom, &scaled) != 0)
            break;
        if (SwapsSides(s.orientation))
            std::swap(scaled.width, scaled.height);
        if (scaled.width < width || scaled.height < height)
            continue;
        // A kept decode at this scale or a finer one is enough.
        if (s.previewDenom != 0 && s.previewDenom <= denom)
            return s.preview;
        TJPEGOptions options;
        options.scaleDenom = denom;
        options.quantize = DisplayColorDepth() <= 8;
        options.fullQuality = false;
        if (SwapsSides(s.orientation))
            std::swap(scaled.width, scaled.height);
        const int code = DecodeInto(s.file, options, scaled.width, scaled.height, s.preview);
        s.preview = Upright(std::move(s.preview), s.orientation);
        s.previewDenom = denom;
        if (code) {
            s.previewFailed = true;
            RaiseJPEGError(code);
        }
        return s.preview;
    }
    return FullImage();
}

}  // namespace minateru
