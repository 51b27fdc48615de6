// A minimal reader of the uncompressed BMP forms the program writes, for showing the
// wallpaper without the toolkit: 40-byte (or larger) header, 32/24/16/8/4/1 bits.
#pragma once

#include "platform/wallpaper_render.h"

#include <string_view>

// False for anything else (compressed, truncated, absurd sizes); picture untouched then.
bool ReadBmpMinimal(std::string_view file, TWallpaperImage& picture);
