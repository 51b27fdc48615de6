// SPDX-License-Identifier: GPL-2.0-or-later
// The floor of a styles-0-and-4 apply: libjpeg decodes as the program must (float
// IDCT, block smoothing, 32-bit pixels) into one reused row, and nothing else. The
// rows are used as they come and never held, so no picture-sized buffer faults in.
#pragma once

#include <cstddef>
#include <vector>

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

// A value of the decoded rows, so the decode cannot be left out.
inline unsigned DecodeJpegIntoOneRow(const unsigned char* data, std::size_t size)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_block_smoothing = TRUE;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(static_cast<std::size_t>(cinfo.output_width) * 4);
    unsigned sum = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
        sum += row[cinfo.output_scanline % row.size()];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return sum;
}
