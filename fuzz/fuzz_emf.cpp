// Fuzz target of the enhanced metafile reader: a .emf file, checked and then converted.
// A refusal is an EInvalidGraphic; anything else that escapes is a fault.
#include "fuzz_support.h"
#include "graphics/emf_reader.h"
#include "platform/core/errors.h"

#include <cstdlib>

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    try {
        const QImage image = ReadEmf(Bytes(data, size));
        if (image.isNull())
            std::abort();  // a reader succeeds only with pixels
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfMemory&) {
    }
    return 0;
}
