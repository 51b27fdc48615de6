// SPDX-License-Identifier: GPL-2.0-or-later
// libpng driven from plain frames: setjmp here, longjmp from the error function,
// and only trivially destructible locals in between, so the jump skips no destructor.
#include "graphics/readers/png_decode.h"

#include "graphics/picture/over_black.h"
#include "graphics/picture_file.h"
#include "graphics/picture_limits.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace minateru {

namespace {

constexpr std::size_t kInputBuffer = std::size_t(64) << 10;
// The chunks the picture needs are read; every other one is skipped unread, so no
// text or profile is inflated.
const png_byte kSkipped[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
                            "tEXt\0tIME\0zTXt";

// The file as libpng reads it: pieces into a buffer of ours, or views of the bytes
// in memory.
struct TSource {
    const TPictureFile* file;
    std::uint64_t next;  // the file's offset after the bytes in view
    char* buffer;
    const char* view;
    std::size_t have;
    std::size_t at;
};

extern "C" void ReadData(png_structp png, png_bytep out, std::size_t length)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    while (length > 0) {
        if (source->at == source->have) {
            std::string_view piece;
            if (!source->file->Piece(source->next, source->buffer, kInputBuffer, piece) || piece.empty())
                png_error(png, "read");
            source->view = piece.data();
            source->have = piece.size();
            source->at = 0;
            source->next += piece.size();
        }
        const std::size_t n = std::min(length, source->have - source->at);
        std::memcpy(out, source->view + source->at, n);
        source->at += n;
        out += n;
        length -= n;
    }
}

extern "C" void Error(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

extern "C" void Warning(png_structp, png_const_charp) {}

void FinishRow(std::uint8_t* row, int width)
{
    auto* pixels = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x)
        pixels[x] = OverBlack(pixels[x]);
}

// The decode itself, between setjmp and the error's longjmp: what it changes lives in
// the caller's frame, so nothing here is left stale by the jump.
int DecodeFrames(TPNGTarget* target, TSource* source, png_structp* png, png_infop* info)
{
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    *info = *png ? png_create_info_struct(*png) : nullptr;
    if (!*info)
        return PNGFailed;
    if (setjmp(png_jmpbuf(*png)))
        return PNGFailed;
    png_structp p = *png;
    png_infop i = *info;
    png_set_read_fn(p, source, ReadData);
    png_set_user_limits(p, png_uint_32(kMaxPictureSide), png_uint_32(kMaxPictureSide));
    png_set_keep_unknown_chunks(p, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
    png_read_info(p, i);
    if (int(png_get_image_width(p, i)) != target->width || int(png_get_image_height(p, i)) != target->height)
        png_error(p, "size");
    png_set_expand(p);
    png_set_scale_16(p);
    png_set_gray_to_rgb(p);
    png_set_bgr(p);
    png_set_filler(p, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(p);
    png_read_update_info(p, i);
    if (png_get_rowbytes(p, i) != std::size_t(target->width) * 4)
        png_error(p, "row");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < target->height; ++y) {
            std::uint8_t* row = target->rowAt(target->context, y);
            png_read_row(p, row, nullptr);
            if (passes > 1)
                continue;
            FinishRow(row, target->width);
            target->rowsDone = y + 1;
            if (!target->rowDone(target->context, y))
                return PNGStopped;
        }
    if (passes > 1)
        for (int y = 0; y < target->height; ++y) {
            FinishRow(target->rowAt(target->context, y), target->width);
            target->rowsDone = y + 1;
            if (!target->rowDone(target->context, y))
                return PNGStopped;
        }
    return PNGDecoded;
}

}  // namespace

int DecodePNG(const TPictureFile& file, TPNGTarget* target)
{
    target->rowsDone = 0;
    char* const buffer = file.InMemory() ? nullptr : static_cast<char*>(std::malloc(kInputBuffer));
    if (!file.InMemory() && !buffer)
        return PNGFailed;
    TSource source{&file, 0, buffer, nullptr, 0, 0};
    png_structp png = nullptr;
    png_infop info = nullptr;
    const int code = DecodeFrames(target, &source, &png, &info);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::free(buffer);
    return code;
}

}  // namespace minateru
