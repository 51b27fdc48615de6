// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the SVG picture: the filter of outside references and the root's
// size here, then Qt's renderer in a child, at the load and at another size. A
// refusal is an EInvalidGraphic; anything else that escapes is a fault.
#include "fuzz_support.h"
#include "graphics/readers/svg_reader.h"
#include "picture_reader_check.h"

using namespace minateru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGuiApplication();
    CheckPictureReader([&] {
        TSVGImage svg;
        svg.Load(Bytes(data, size));
        return svg.DrawnAt(37, 23);
    });
    return 0;
}
