// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the GIF reader: our own walk of the blocks, then the first frame
// through Qt's own reader. A refusal is an EInvalidGraphic; anything else that
// escapes is a fault.
#include "fuzz_support.h"
#include "graphics/readers/gif_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] { return ReadGif(Bytes(data, size)); });
    return 0;
}
