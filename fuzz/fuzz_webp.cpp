// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the WebP reader: our own walk of the chunks, then the first frame
// through Qt's WebP plugin. A refusal is an EInvalidGraphic; anything else that
// escapes is a fault.
#include "fuzz_support.h"
#include "graphics/readers/webp_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] { return ReadWebp(Bytes(data, size)); });
    return 0;
}
