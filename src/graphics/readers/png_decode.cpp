// SPDX-License-Identifier: GPL-2.0-or-later
// libpng driven from plain frames: setjmp in each function that calls into it,
// longjmp from the error function, and only trivially destructible locals in
// between; what the calls change lives in the stream, so nothing is left stale by
// the jump.
#include "graphics/readers/png_decode.h"

#include "graphics/picture/over_black.h"
#include "graphics/picture/picture_file.h"
#include "graphics/picture/picture_limits.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace minateru {

namespace {

constexpr std::size_t kInputBuffer = std::size_t(64) << 10;
// The chunks the picture needs are read; every other one is skipped unread, so no
// text or profile is inflated.
const png_byte kSkipped[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
                            "tEXt\0tIME\0zTXt";

extern "C" void ReadData(png_structp png, png_bytep out, std::size_t length);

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

}  // namespace

// The file as libpng reads it (pieces into a buffer of ours, or views of the bytes in
// memory) and libpng's state.
struct TPNGStream {
    const TPictureFile* file = nullptr;
    std::uint64_t next = 0;  // the file's offset after the bytes in view
    char* buffer = nullptr;
    const char* view = nullptr;
    std::size_t have = 0;
    std::size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    int passes = 0;
    bool failed = false;
};

namespace {

extern "C" void ReadData(png_structp png, png_bytep out, std::size_t length)
{
    auto* s = static_cast<TPNGStream*>(png_get_io_ptr(png));
    while (length > 0) {
        if (s->at == s->have) {
            std::string_view piece;
            if (!s->file->Piece(s->next, s->buffer, kInputBuffer, piece) || piece.empty())
                png_error(png, "read");
            s->view = piece.data();
            s->have = piece.size();
            s->at = 0;
            s->next += piece.size();
        }
        const std::size_t n = std::min(length, s->have - s->at);
        std::memcpy(out, s->view + s->at, n);
        s->at += n;
        out += n;
        length -= n;
    }
}

// Makes the stream's libpng state, reads the header and sets the transformations:
// every kind of pixel comes out as 8-bit blue, green, red, alpha.
int Start(TPNGStream* s)
{
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    s->info = s->png ? png_create_info_struct(s->png) : nullptr;
    if (!s->info)
        return PNGFailed;
    if (setjmp(png_jmpbuf(s->png)))
        return PNGFailed;
    png_set_read_fn(s->png, s, ReadData);
    png_set_user_limits(s->png, png_uint_32(kMaxPictureSide), png_uint_32(kMaxPictureSide));
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
    png_read_info(s->png, s->info);
    if (int(png_get_image_width(s->png, s->info)) != s->width || int(png_get_image_height(s->png, s->info)) != s->height)
        return PNGFailed;
    png_set_expand(s->png);
    png_set_scale_16(s->png);
    png_set_gray_to_rgb(s->png);
    png_set_bgr(s->png);
    png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
    s->passes = png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    return png_get_rowbytes(s->png, s->info) == std::size_t(s->width) * 4 ? PNGDecoded : PNGFailed;
}

// The next row of the current pass into row, as libpng gives it.
int ReadRaw(TPNGStream* s, std::uint8_t* row)
{
    if (setjmp(png_jmpbuf(s->png)))
        return PNGFailed;
    png_read_row(s->png, row, nullptr);
    return PNGDecoded;
}

bool Prepare(TPNGStream* s, const TPictureFile& file, int width, int height)
{
    s->file = &file;
    s->width = width;
    s->height = height;
    if (!file.InMemory() && !(s->buffer = static_cast<char*>(std::malloc(kInputBuffer))))
        return false;
    return Start(s) == PNGDecoded;
}

void Release(TPNGStream* s)
{
    png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
    std::free(s->buffer);
}

}  // namespace

int DecodePNG(const TPictureFile& file, TPNGTarget* target)
{
    target->rowsDone = 0;
    TPNGStream s;
    int code = Prepare(&s, file, target->width, target->height) ? PNGDecoded : PNGFailed;
    for (int pass = 0; code == PNGDecoded && pass < s.passes; ++pass)
        for (int y = 0; code == PNGDecoded && y < s.height; ++y) {
            std::uint8_t* row = target->rowAt(target->context, y);
            code = ReadRaw(&s, row);
            if (code != PNGDecoded || s.passes > 1)
                continue;
            FinishRow(row, s.width);
            target->rowsDone = y + 1;
            if (!target->rowDone(target->context, y))
                code = PNGStopped;
        }
    Release(&s);
    if (code == PNGDecoded && s.passes > 1)
        for (int y = 0; y < s.height; ++y) {
            FinishRow(target->rowAt(target->context, y), s.width);
            target->rowsDone = y + 1;
            if (!target->rowDone(target->context, y))
                return PNGStopped;
        }
    return code;
}

TPNGStream* OpenPNGStream(const TPictureFile& file, int width, int height)
{
    auto* s = new (std::nothrow) TPNGStream;
    if (s && (!Prepare(s, file, width, height) || s->passes != 1)) {
        ClosePNGStream(s);
        return nullptr;
    }
    return s;
}

int ReadPNGRow(TPNGStream* stream, std::uint8_t* row)
{
    if (stream->failed || ReadRaw(stream, row) != PNGDecoded) {
        stream->failed = true;
        return PNGFailed;
    }
    FinishRow(row, stream->width);
    return PNGDecoded;
}

void ClosePNGStream(TPNGStream* stream)
{
    if (!stream)
        return;
    Release(stream);
    delete stream;
}

}  // namespace minateru
