// SPDX-License-Identifier: GPL-2.0-or-later
// Test pictures made on the spot: deterministic images, PPM files and JPEG files made
// by the cjpeg tool.
#pragma once

#include "support/process_runner.h"
#include "support/temp_dir.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace minateru {

namespace testpictures {

inline bool HaveTool(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

// A smooth colour picture, the same on every run.
inline QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                                      ((x + y) * 255) / std::max(1, width + height - 2)));
    return image;
}

// Random pixels from a fixed seed.
inline QImage Noise(int width, int height, uint32_t seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t s = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xFF000000u | (s >> 8));
        }
    return image;
}

// The picture as a binary PPM (or PGM for gray) file.
inline std::string WritePNM(const TTempDir& dir, const std::string& name, const QImage& image, bool gray = false)
{
    std::string data = std::string(gray ? "P5\n" : "P6\n") + std::to_string(image.width()) + " " +
                       std::to_string(image.height()) + "\n255\n";
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (gray) {
                data += static_cast<char>(qGray(p));
            } else {
                data += static_cast<char>(qRed(p));
                data += static_cast<char>(qGreen(p));
                data += static_cast<char>(qBlue(p));
            }
        }
    return dir.Write(name, data);
}

// A JPEG file made by cjpeg from the picture; empty when cjpeg fails.
inline std::string MakeJPEG(const TTempDir& dir, const std::string& name, const QImage& image,
                            std::vector<std::string> options = {}, bool gray = false)
{
    const std::string input = WritePNM(dir, name + (gray ? ".pgm" : ".ppm"), image, gray);
    const std::string output = dir.File(name);
    std::vector<std::string> argv = {"cjpeg", "-quality", "95"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-outfile", output, input});
    return RunTool(argv, {}, 60000).status == 0 ? output : std::string();
}

// Breaks the second scan of a progressive JPEG (its spectral selection made
// impossible), a fatal error that only the full decode meets, not the header read.
inline bool BreakSecondScan(std::string& jpeg)
{
    const std::size_t first = jpeg.find("\xFF\xDA");
    if (first == std::string::npos)
        return false;
    const std::size_t second = jpeg.find("\xFF\xDA", first + 2);
    if (second == std::string::npos)
        return false;
    const std::size_t components = static_cast<uint8_t>(jpeg[second + 4]);
    const std::size_t ss = second + 5 + 2 * components;
    jpeg[ss] = 0x3F;
    jpeg[ss + 1] = 0x00;
    return true;
}

}  // namespace testpictures

}  // namespace minateru
