// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the TIFF reader: our own read of the first directory, then the
// first page through Qt's TIFF plugin over libtiff in a child under limits. A
// refusal is an EInvalidGraphic; anything else that escapes is a fault.
#include "fuzz_support.h"
#include "graphics/readers/tiff_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] { return ReadTiff(Bytes(data, size)); });
    return 0;
}
