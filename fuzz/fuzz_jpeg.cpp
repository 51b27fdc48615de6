// Fuzz target of the JPEG picture: the header read at load, then the full decode
// and a reduced preview decode. libjpeg's fatal errors must come back as EJPEG.
#include "fuzz_support.h"
#include "graphics/jpeg.h"
#include "platform/core/errors.h"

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
    try {
        (void)jpeg.FullImage();
        (void)jpeg.FullImage();  // a second call gives what the first decoded
    } catch (const EJPEG&) {
    } catch (const EOutOfMemory&) {
    }
    return 0;
}
