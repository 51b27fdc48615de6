// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the JPEG picture: the header read at load, then the full decode
// and a reduced preview decode. libjpeg's fatal errors must come back as EJPEG, the
// file read as the decoder asks gives what its bytes in memory give, and a file cut
// at its restart markers decodes in bands as it does whole.
#include "fuzz_support.h"
#include "graphics/jpeg/jpeg.h"
#include "graphics/jpeg/jpeg_band_plan.h"
#include "graphics/jpeg/jpeg_bands.h"
#include "graphics/rows/row_bands.h"
#include "platform/core/errors.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace minateru;

namespace {

// The whole decode and the rows as they decode: the message of the error each raised,
// the pixels (black where none came), and whether there were rows to hand on.
struct TDecodes {
    std::string wholeError;
    QImage whole;
    bool rows = false;
    std::string rowsError;
    std::vector<uint32_t> rowPixels;
};

TDecodes Decodes(const std::string& bytes)
{
    TDecodes d;
    TJPEGImage jpeg;
    jpeg.LoadFromData(bytes);
    if (std::unique_ptr<TForwardRows> stream = jpeg.Rows()) {
        d.rows = true;
        d.rowPixels.assign(std::size_t(stream->Width()) * stream->Height(), 0xFF000000u);
        try {
            for (int y = 0; y < stream->Height(); ++y) {
                const uint32_t* row = stream->Row(y);
                std::memcpy(d.rowPixels.data() + std::size_t(y) * stream->Width(), row, std::size_t(stream->Width()) * 4);
                stream->Release(y);
            }
        } catch (const EJPEG& e) {
            d.rowsError = e.Message();
        }
    }
    try {
        (void)jpeg.FullImage();
    } catch (const EJPEG& e) {
        d.wholeError = e.Message();
    }
    d.whole = jpeg.FullImage();
    return d;
}

bool operator==(const TDecodes& a, const TDecodes& b)
{
    return a.wholeError == b.wholeError && a.whole == b.whole && a.rows == b.rows && a.rowsError == b.rowsError &&
           a.rowPixels == b.rowPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    TJPEGImage jpeg;
    try {
        jpeg.LoadFromData(std::string(Bytes(data, size)));
    } catch (const EJPEG&) {
        return 0;
    }
    // Decoding a huge declared size from a few bytes is slow but bounded; keep the
    // run on the parsing paths.
    if (std::int64_t(jpeg.Width()) * jpeg.Height() > 4096 * 4096)
        return 0;
    try {
        (void)jpeg.PreviewImage(16, 16);
    } catch (const EJPEG&) {
    } catch (const EOutOfMemory&) {
    }
    // The rows as they decode are the rows of the whole decode, and an error of
    // theirs is one the whole decode meets too.
    bool rowsFailed = false;
    std::vector<uint32_t> rows;
    if (std::unique_ptr<TForwardRows> stream = jpeg.Rows()) {
        try {
            for (int y = 0; y < stream->Height(); ++y) {
                const uint32_t* row = stream->Row(y);
                rows.insert(rows.end(), row, row + stream->Width());
                stream->Release(y);
            }
        } catch (const EJPEG&) {
            rowsFailed = true;
        }
        TJPEGImage whole;
        whole.LoadFromData(std::string(Bytes(data, size)));
        bool wholeFailed = false;
        try {
            (void)whole.FullImage();
        } catch (const EJPEG&) {
            wholeFailed = true;
        }
        if (rowsFailed != wholeFailed)
            __builtin_trap();
        const QImage& image = whole.FullImage();
        for (int y = 0; !rowsFailed && y < image.height(); ++y)
            if (std::memcmp(image.constScanLine(y), rows.data() + std::size_t(y) * image.width(),
                            std::size_t(image.width()) * 4) != 0)
                __builtin_trap();
    }
    try {
        (void)jpeg.FullImage();
        (void)jpeg.FullImage();  // a second call gives what the first decoded
    } catch (const EJPEG&) {
    } catch (const EOutOfMemory&) {
    }
    // Two more full decodes: kept to small pictures, so the run stays on the parsing.
    if (std::int64_t(jpeg.Width()) * jpeg.Height() > 512 * 512)
        return 0;
    TJPEGBandPlan plan;
    const std::string bytes(Bytes(data, size));
    if (PlanJPEGCuts(TPictureFile(bytes), &plan)) {
        try {
            SetRowThreads(1);
            const TDecodes whole = Decodes(bytes);
            SetRowThreads(3);
            SetJPEGBandRows(1 + data[size - 1] % 24);
            const TDecodes bands = Decodes(bytes);
            SetRowThreads(0);
            SetJPEGBandRows(0);
            if (!(bands == whole))
                __builtin_trap();
        } catch (const EOutOfMemory&) {
        }
    }
    const std::string path = ScratchFolder() + "/picture.jpg";
    WriteScratchFile(path, Bytes(data, size));
    TJPEGImage fromBytes, fromFile;
    fromBytes.LoadFromData(std::string(Bytes(data, size)));
    fromFile.LoadFromFile(path);
    auto firstDecode = [](const TJPEGImage& picture) -> std::string {
        try {
            (void)picture.FullImage();
            return "decoded";
        } catch (const EJPEG& e) {
            return e.Message();
        }
    };
    try {
        if (firstDecode(fromFile) != firstDecode(fromBytes) || fromFile.FullImage() != fromBytes.FullImage())
            __builtin_trap();
    } catch (const EOutOfMemory&) {
    }
    return 0;
}
