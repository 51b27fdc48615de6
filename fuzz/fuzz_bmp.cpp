// Fuzz target of the BMP reader: a whole .bmp file.
// A refusal is an EInvalidGraphic; anything else that escapes is a fault.
#include "fuzz_support.h"
#include "graphics/bmp_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] { return ReadBmp(Bytes(data, size)); });
    return 0;
}
