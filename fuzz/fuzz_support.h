// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: a Qt application for the picture readers, and a
// private scratch folder for the readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>


// A QGuiApplication on the offscreen platform, made once: metafiles draw text.
void EnsureGuiApplication();

// A folder of this process's own, made once and removed at exit.
const std::string& ScratchFolder();

// Replaces the file at path with data.
void WriteScratchFile(const std::string& path, std::string_view data);

inline std::string_view Bytes(const uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
