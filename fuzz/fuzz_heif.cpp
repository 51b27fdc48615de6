// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the HEIF reader: the brands checked here, then libheif and its
// codecs in a child under limits. A refusal is an EInvalidGraphic; anything else
// that escapes is a fault.
#include "fuzz_support.h"
#include "graphics/readers/heif_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckPictureReader([&] { return ReadHeif(Bytes(data, size), "HEIF"); });
    return 0;
}
