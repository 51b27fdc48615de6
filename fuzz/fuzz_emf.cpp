// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the enhanced metafile reader: a .emf file, checked and then converted.
// An input whose first byte is odd is the bytes of a file; an even one builds a file
// of structured records from the bytes after it. A refusal is an EInvalidGraphic;
// anything else that escapes is a fault.
#include "emf_records.h"
#include "fuzz_support.h"
#include "graphics/metafile/emf_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    if (size == 0)
        return 0;
    const std::string_view rest = Bytes(data + 1, size - 1);
    const std::string file = data[0] % 2 == 1 ? std::string(rest) : fuzzing::StructuredEmf(rest);
    CheckPictureReader([&] { return ReadEmf(file); });
    return 0;
}
