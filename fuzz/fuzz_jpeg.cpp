// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the JPEG picture: the header read at load, then the full decode
// and a reduced preview decode. libjpeg's fatal errors must come back as EJPEG, and
// the file read as the decoder asks gives what its bytes in memory give.
#include "fuzz_support.h"
#include "graphics/jpeg/jpeg.h"
#include "platform/core/errors.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace minateru;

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
