// SPDX-License-Identifier: GPL-2.0-or-later
// libjpeg driven from plain frames: setjmp here, longjmp from the error exit, and
// only trivially destructible locals in between, so the jump skips no destructor.
#include "graphics/jpeg_decode.h"

#include "graphics/jpeg_limits.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace minateru {

namespace {

struct TErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

extern "C" void ErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<TErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

// Warnings (corrupt data the decoder works around) are not errors for the picture.
extern "C" void EmitMessage(j_common_ptr, int) {}
extern "C" void OutputMessage(j_common_ptr) {}

void InitErrors(TErrorManager* manager)
{
    jpeg_std_error(&manager->pub);
    manager->pub.error_exit = ErrorExit;
    manager->pub.emit_message = EmitMessage;
    manager->pub.output_message = OutputMessage;
}

// Grayscale and colour pictures come out of libjpeg as RGB32 directly; four-channel
// pictures come out as CMYK, which we turn into RGB ourselves.
bool IsFourChannel(const jpeg_decompress_struct* cinfo)
{
    return cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
}

void CMYKToRGB32(const uint8_t* cmyk, uint8_t* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, out += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        // Adobe writes the inks inverted (255 = no ink); plain CMYK is 0 = no ink.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = static_cast<uint8_t>((y * k + 127) / 255);
        out[1] = static_cast<uint8_t>((m * k + 127) / 255);
        out[2] = static_cast<uint8_t>((c * k + 127) / 255);
        out[3] = 0xFF;
    }
}

void IndexedToRGB32(const jpeg_decompress_struct* cinfo, const uint8_t* indices, uint8_t* out, int width)
{
    const JSAMPARRAY map = cinfo->colormap;
    const bool gray = cinfo->out_color_components == 1;
    for (int x = 0; x < width; ++x, out += 4) {
        const int i = indices[x];
        out[0] = gray ? map[0][i] : map[2][i];
        out[1] = gray ? map[0][i] : map[1][i];
        out[2] = map[0][i];
        out[3] = 0xFF;
    }
}

// True when nothing but the end marker can follow the entropy-coded data that starts
// at p. A single-scan file reads its data row by row and the markers after it only
// at the end, where any of them could still be fatal; stuffed bytes and restart
// markers belong to the data.
bool OnlyEndAfterScan(const uint8_t* p, const uint8_t* end)
{
    while (p < end) {
        p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, static_cast<std::size_t>(end - p)));
        if (!p)
            return true;
        while (p < end && *p == 0xFF)
            ++p;
        if (p == end)
            return true;
        const uint8_t marker = *p++;
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        return marker == 0xD9;
    }
    return true;
}

}  // namespace

int ReadJPEGHeader(const uint8_t* data, std::size_t size, TJPEGHeader* header)
{
    return ScaledJPEGSize(data, size, 1, header);
}

int ScaledJPEGSize(const uint8_t* data, std::size_t size, int scaleDenom, TJPEGHeader* header)
{
    jpeg_decompress_struct cinfo;
    TErrorManager errors;
    InitErrors(&errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code != 0 ? code : -1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(scaleDenom);
    jpeg_calc_output_dimensions(&cinfo);
    header->width = static_cast<int>(cinfo.output_width);
    header->height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

int DecodeJPEG(const uint8_t* data, std::size_t size, const TJPEGOptions* options, TJPEGTarget* target)
{
    jpeg_decompress_struct cinfo;
    TErrorManager errors;
    InitErrors(&errors);
    cinfo.err = &errors.pub;
    target->rowsDone = 0;
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code != 0 ? code : -1;
    }
    TJPEGScanBound scanBound;
    jpeg_create_decompress(&cinfo);
    BoundJPEGScans(&cinfo, &scanBound);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool streamed = target->rowAt != nullptr;
    if (streamed && !jpeg_has_multiple_scans(&cinfo) &&
        !OnlyEndAfterScan(cinfo.src->next_input_byte, data + size)) {
        jpeg_destroy_decompress(&cinfo);
        return JPEGNeedsWholeDecode;
    }

    const bool fourChannel = IsFourChannel(&cinfo);
    const bool quantize = options->quantize && !fourChannel;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(options->scaleDenom);
    cinfo.dct_method = options->fullQuality ? JDCT_FLOAT : JDCT_ISLOW;
    cinfo.do_block_smoothing = options->fullQuality ? TRUE : FALSE;
    if (fourChannel) {
        cinfo.out_color_space = JCS_CMYK;
    } else if (quantize) {
        cinfo.out_color_space = JCS_RGB;
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 236;
    } else {
        cinfo.out_color_space = JCS_EXT_BGRX;
    }
    jpeg_start_decompress(&cinfo);

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    if (width != target->width || height != target->height)
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        uint8_t* row = streamed ? target->rowAt(target->context, y)
                                : target->bits + target->stride * static_cast<std::ptrdiff_t>(y);
        if (fourChannel || quantize) {
            JSAMPROW scratch = target->scratch;
            jpeg_read_scanlines(&cinfo, &scratch, 1);
            if (fourChannel)
                CMYKToRGB32(target->scratch, row, width, inverted);
            else
                IndexedToRGB32(&cinfo, target->scratch, row, width);
        } else {
            JSAMPROW out = row;
            jpeg_read_scanlines(&cinfo, &out, 1);
        }
        target->rowsDone = static_cast<int>(cinfo.output_scanline);
        if (streamed && !target->rowDone(target->context, target->rowsDone)) {
            jpeg_destroy_decompress(&cinfo);
            return JPEGStopped;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}  // namespace minateru
