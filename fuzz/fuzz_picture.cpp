// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the picture's file loading: the first byte picks the extension, the
// rest is the file. A failed load must keep the picture held before it.
#include "fuzz_support.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"

#include <cstdlib>

using namespace minateru;

namespace {
const char* const kExtensions[] = {"bmp", "ico", "emf", "wmf",  "jpeg", "JPG", "txt", "png",
                                   "gif", "webp", "tif", "svg", "heic", "avif"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    EnsureGuiApplication();
    const char* extension = kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
    const std::string path = ScratchFolder() + "/picture." + extension;
    WriteScratchFile(path, Bytes(data + 1, size - 1));

    TPicture picture;
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    picture.SetGraphic(std::make_unique<TImageGraphic>(red));
    try {
        picture.LoadFromFile(path);
    } catch (const Exception&) {
        if (picture.Width() != 3 || picture.Height() != 2)
            std::abort();  // the old picture was lost
    }
    return 0;
}
