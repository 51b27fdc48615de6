// SPDX-License-Identifier: GPL-2.0-or-later
// JPEG files for the decode tests in every form the decoder treats apart: baseline,
// progressive and grey through cjpeg, CMYK (Adobe-inverted) through libjpeg itself,
// a truncated copy, and copies damaged at the start or at the end of the data.
#pragma once

#include "support/test_pictures.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace minateru::testpictures {

// A four-channel JPEG of the picture's inverted inks (c = 255 - red and so on, k
// from the brightest channel), with the Adobe marker libjpeg writes for CMYK; stored
// as YCCK on request, with a restart marker every restartRows rows of MCUs if given.
inline std::string CMYKJPEG(const QImage& image, int restartRows = 0, bool ycck = false)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    cinfo.restart_in_rows = restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, static_cast<int>(cinfo.next_scanline));
            const int k = std::max({qRed(p), qGreen(p), qBlue(p)});
            row[4 * x] = static_cast<unsigned char>(qRed(p));
            row[4 * x + 1] = static_cast<unsigned char>(qGreen(p));
            row[4 * x + 2] = static_cast<unsigned char>(qBlue(p));
            row[4 * x + 3] = static_cast<unsigned char>(k);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string data(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return data;
}

// A second frame header just before the end marker: the rows all decode, and the
// decoder's fatal error comes only when it reads on to the end.
inline bool DuplicateFrameHeaderAtTheEnd(std::string& jpeg)
{
    const std::size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos || jpeg.size() < 2 || jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0)
        return false;
    const std::size_t length = (static_cast<uint8_t>(jpeg[sof + 2]) << 8) | static_cast<uint8_t>(jpeg[sof + 3]);
    jpeg.insert(jpeg.size() - 2, jpeg.substr(sof, 2 + length));
    return true;
}

}  // namespace minateru::testpictures
