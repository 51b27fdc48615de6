// SPDX-License-Identifier: GPL-2.0-or-later
// One composition as a whole process, for timing the program beside other tools:
// compose_one STYLE SCREEN_WIDTH SCREEN_HEIGHT PICTURE OUT.bmp
// opens and loads the picture as the preview does, composes it in the style (0 to 4) for that
// screen and writes the BMP as the apply does. Exit 0 on success, 1 with the error.
#include "composition/composer.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

using namespace minateru;

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s STYLE SCREEN_WIDTH SCREEN_HEIGHT PICTURE OUT.bmp\n", argv[0]);
        return 2;
    }
    const int style = std::atoi(argv[1]);
    if (style < 0 || style > 4) {
        std::fprintf(stderr, "style must be 0 to 4\n");
        return 2;
    }
    try {
        // Opened and loaded as the preview loads the selected file.
        auto file = std::make_shared<TFileReader>();
        if (!file->Open(argv[4])) {
            std::perror(argv[4]);
            return 1;
        }
        TPicture picture;
        picture.LoadFromFile(argv[4], std::move(file));
        ComposeWallpaper(picture.Graphic(), static_cast<TDisplayStyle>(style), std::atoi(argv[2]), std::atoi(argv[3]),
                         argv[5], nullptr, nullptr);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
