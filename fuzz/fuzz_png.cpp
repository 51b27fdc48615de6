// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the PNG picture: the chunk walk at load, then the decode. Its
// refusals are EInvalidGraphic or EOutOfMemory, the file read as libpng asks gives
// what its bytes in memory give, and the rows as they decode are the rows of the
// whole decode, failing where it fails.
#include "fuzz_support.h"
#include "graphics/picture/picture_file.h"
#include "graphics/readers/png_reader.h"
#include "platform/core/errors.h"

#include <cstring>
#include <memory>

using namespace minateru;

namespace {

// The decode, or a null image when it was refused.
QImage Decoded(const TPNGImage& png)
{
    try {
        return png.FullImage();
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfMemory&) {
    }
    return QImage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPNGImage png;
    try {
        png.Load(TPictureFile(std::string(Bytes(data, size))));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    // A huge declared size from a few bytes of deflate is slow but bounded; keep the
    // run on the parsing paths.
    if (std::int64_t(png.Width()) * png.Height() > 2048 * 2048)
        return 0;
    TPNGImage streamed;
    streamed.Load(TPictureFile(std::string(Bytes(data, size))));
    std::unique_ptr<TForwardRows> rows = streamed.Rows();
    const QImage memory = Decoded(png);
    // After a failure the whole decode gives the rows it made, the rest black; with no
    // room for the picture it has none.
    const QImage& partial = png.FullImage();
    if (rows && !partial.isNull()) {
        bool failed = false;
        try {
            for (int y = 0; y < rows->Height(); ++y)
                if (std::memcmp(rows->Row(y), partial.constScanLine(y), std::size_t(rows->Width()) * 4) != 0)
                    __builtin_trap();
        } catch (const EInvalidGraphic&) {
            failed = true;
        }
        if (failed != memory.isNull())
            __builtin_trap();
    }
    const std::string path = ScratchFolder() + "/picture.png";
    WriteScratchFile(path, Bytes(data, size));
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path))
        std::abort();
    TPNGImage fromFile;
    fromFile.Load(TPictureFile(std::move(file)));
    if (!(Decoded(fromFile) == memory))
        __builtin_trap();
    return 0;
}
