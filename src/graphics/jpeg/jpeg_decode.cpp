// SPDX-License-Identifier: GPL-2.0-or-later
// libjpeg driven from plain frames: setjmp here, longjmp from the error exit, and
// only trivially destructible locals in between, so the jump skips no destructor.
#include "graphics/jpeg/jpeg_decode.h"

#include "graphics/jpeg/jpeg_limits.h"
#include "graphics/picture/picture_file.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

// How rows leave the decoder: RGB32 directly, or CMYK or colour indices turned into
// it a row at a time.
struct TRowOutput {
    bool fourChannel;
    bool quantize;
    bool inverted;  // Adobe's inks
};

// After the header, before the decode starts.
void SetOutput(j_decompress_ptr cinfo, const TJPEGOptions* options, TRowOutput* out)
{
    out->fourChannel = IsFourChannel(cinfo);
    out->quantize = options->quantize && !out->fourChannel;
    out->inverted = cinfo->saw_Adobe_marker;
    cinfo->scale_num = 1;
    cinfo->scale_denom = static_cast<unsigned>(options->scaleDenom);
    cinfo->dct_method = options->fullQuality ? JDCT_FLOAT : JDCT_ISLOW;
    cinfo->do_block_smoothing = options->fullQuality ? TRUE : FALSE;
    if (out->fourChannel) {
        cinfo->out_color_space = JCS_CMYK;
    } else if (out->quantize) {
        cinfo->out_color_space = JCS_RGB;
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
    } else {
        cinfo->out_color_space = JCS_EXT_BGRX;
    }
}

// The next row into row, through scratch where it needs turning into RGB32.
void ReadRow(j_decompress_ptr cinfo, const TRowOutput& out, uint8_t* row, uint8_t* scratch)
{
    const int width = static_cast<int>(cinfo->output_width);
    if (out.fourChannel || out.quantize) {
        JSAMPROW in = scratch;
        jpeg_read_scanlines(cinfo, &in, 1);
        if (out.fourChannel)
            CMYKToRGB32(scratch, row, width, out.inverted);
        else
            IndexedToRGB32(cinfo, scratch, row, width);
    } else {
        JSAMPROW in = row;
        jpeg_read_scanlines(cinfo, &in, 1);
    }
}

// The decoder's input from a picture file: pieces as the decoder asks for them. In
// memory the one piece is all the bytes, as libjpeg's own memory source hands them.
constexpr std::size_t kInputBuffer = std::size_t(64) << 10;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

struct TFileSource {
    jpeg_source_mgr pub;
    const TPictureFile* file;
    uint64_t next;  // the file's offset after the bytes handed to the decoder
    char* buffer;
};

extern "C" void InitSource(j_decompress_ptr) {}
extern "C" void TermSource(j_decompress_ptr) {}

// At the end of the bytes a warning and an end marker, as libjpeg's memory source
// gives, so that a cut file decodes as far as it goes.
extern "C" boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<TFileSource*>(cinfo->src);
    std::string_view piece;
    if (!source->file->Piece(source->next, source->buffer, kInputBuffer, piece))
        ERREXIT(cinfo, JERR_FILE_READ);
    if (piece.empty()) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->pub.next_input_byte = kEndOfImage;
        source->pub.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source->pub.next_input_byte = reinterpret_cast<const JOCTET*>(piece.data());
    source->pub.bytes_in_buffer = piece.size();
    source->next += piece.size();
    return TRUE;
}

// Bytes skipped inside the file are not read. Past its end the skip goes on over end
// markers, as the memory source's does, so both leave the decoder at the same byte.
extern "C" void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* source = reinterpret_cast<TFileSource*>(cinfo->src);
    auto left = static_cast<uint64_t>(count);
    if (left > source->pub.bytes_in_buffer) {
        left -= source->pub.bytes_in_buffer;
        source->pub.bytes_in_buffer = 0;
        const uint64_t inFile = std::min(left, source->file->Size() - std::min(source->next, source->file->Size()));
        source->next += inFile;
        left -= inFile;
    }
    while (left > source->pub.bytes_in_buffer) {
        left -= source->pub.bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    source->pub.next_input_byte += left;
    source->pub.bytes_in_buffer -= static_cast<std::size_t>(left);
}

// Reads the file from its start. A zero-byte file is an error, as for the memory source.
void UseSource(j_decompress_ptr cinfo, TFileSource* source, const TPictureFile& file)
{
    if (file.Empty())
        ERREXIT(cinfo, JERR_INPUT_EMPTY);
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->file = &file;
    source->next = 0;
    source->buffer = file.InMemory() ? nullptr
                                     : static_cast<char*>((*cinfo->mem->alloc_small)(
                                           reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBuffer));
    cinfo->src = &source->pub;
}

// The file's offset of the next byte the decoder reads.
uint64_t NextOffset(const TFileSource& source)
{
    if (source.pub.next_input_byte >= kEndOfImage && source.pub.next_input_byte < kEndOfImage + sizeof kEndOfImage)
        return source.file->Size();
    return source.next - source.pub.bytes_in_buffer;
}

}  // namespace

TMarkerWalk WalkScanMarkers(const TPictureFile& file, uint64_t offset,
                            const std::function<bool(uint8_t code, uint64_t after)>& marker)
{
    std::string buffer(kInputBuffer, '\0');
    bool escaped = false;  // the last byte seen was 0xFF
    for (;;) {
        std::string_view piece;
        if (!file.Piece(offset, buffer.data(), buffer.size(), piece))
            return TMarkerWalk::ReadError;
        if (piece.empty())
            return TMarkerWalk::FileEnd;
        const auto* const start = reinterpret_cast<const uint8_t*>(piece.data());
        const uint8_t* const end = start + piece.size();
        const uint8_t* p = start;
        while (p < end) {
            if (!escaped) {
                p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, static_cast<std::size_t>(end - p)));
                if (!p)
                    break;
                ++p;
                escaped = true;
                continue;
            }
            const uint8_t code = *p++;
            if (code == 0xFF)
                continue;
            escaped = false;
            if (code != 0x00 && !marker(code, offset + static_cast<uint64_t>(p - start)))
                return TMarkerWalk::Stopped;
        }
        offset += piece.size();
    }
}

namespace {

// True when nothing but the end marker can follow the entropy-coded data that starts
// at offset. A single-scan file reads its data row by row and the markers after it
// only at the end, where any of them could still be fatal; restart markers belong to
// the data. A read error counts as a marker that could be fatal.
bool OnlyEndAfterScan(const TPictureFile& file, uint64_t offset)
{
    bool end = false;
    const TMarkerWalk walk = WalkScanMarkers(file, offset, [&](uint8_t code, uint64_t) {
        if (code >= 0xD0 && code <= 0xD7)
            return true;
        end = code == 0xD9;
        return false;
    });
    return walk == TMarkerWalk::FileEnd || (walk == TMarkerWalk::Stopped && end);
}

// A band's stream: the file's header with the frame's height replaced, the file from
// the band's data on, then what the file's end gives. Pieces are clipped to their
// span, so in memory they are views of the file's bytes.
struct TBandSpan {
    const JOCTET* bytes;  // the replaced height; else a span of the file
    uint64_t begin;
    uint64_t end;
};
constexpr int kBandSpans = 4;

struct TBandSource {
    jpeg_source_mgr pub;
    const TPictureFile* file;
    char* buffer;
    JOCTET height[2];
    TBandSpan spans[kBandSpans];
    int span;     // the span being read; kBandSpans at the end
    uint64_t at;  // where in it
    int firstInterval;
};

extern "C" boolean FillBandBuffer(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<TBandSource*>(cinfo->src);
    while (source->span < kBandSpans) {
        const TBandSpan& span = source->spans[source->span];
        if (source->at >= span.end) {
            if (++source->span < kBandSpans)
                source->at = source->spans[source->span].begin;
            continue;
        }
        const uint64_t left = span.end - source->at;
        if (span.bytes) {
            source->pub.next_input_byte = span.bytes + source->at;
            source->pub.bytes_in_buffer = static_cast<std::size_t>(left);
            source->at = span.end;
            return TRUE;
        }
        std::string_view piece;
        if (!source->file->Piece(source->at, source->buffer, kInputBuffer, piece))
            ERREXIT(cinfo, JERR_FILE_READ);
        if (piece.empty())
            break;  // the file ends early, as at its end
        piece = piece.substr(0, static_cast<std::size_t>(std::min<uint64_t>(piece.size(), left)));
        source->pub.next_input_byte = reinterpret_cast<const JOCTET*>(piece.data());
        source->pub.bytes_in_buffer = piece.size();
        source->at += piece.size();
        return TRUE;
    }
    source->span = kBandSpans;
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->pub.next_input_byte = kEndOfImage;
    source->pub.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

// Only headers are skipped in a band's stream, so the bytes are read past, not sought.
extern "C" void SkipBandData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto left = static_cast<std::size_t>(count);
    while (left > cinfo->src->bytes_in_buffer) {
        left -= cinfo->src->bytes_in_buffer;
        FillBandBuffer(cinfo);
    }
    cinfo->src->next_input_byte += left;
    cinfo->src->bytes_in_buffer -= left;
}

// The band's markers carry the file's numbers, which run on from the intervals before
// the band: matched, and where they do not match resynchronised, as in the whole file.
extern "C" boolean ResyncBand(j_decompress_ptr cinfo, int desired)
{
    const auto* source = reinterpret_cast<const TBandSource*>(cinfo->src);
    const int number = (desired + source->firstInterval) & 7;
    if (cinfo->unread_marker == JPEG_RST0 + number) {
        cinfo->unread_marker = 0;
        return TRUE;
    }
    return jpeg_resync_to_restart(cinfo, number);
}

void UseBandSource(j_decompress_ptr cinfo, TBandSource* source, const TPictureFile& file, const TJPEGBand& band)
{
    if (band.heightField + 2 > band.scanData || band.scanData > file.Size() || band.frameHeight < 1 ||
        band.frameHeight > 0xFFFF)
        ERREXIT(cinfo, JERR_BAD_LENGTH);
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillBandBuffer;
    source->pub.skip_input_data = SkipBandData;
    source->pub.resync_to_restart = ResyncBand;
    source->pub.term_source = TermSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->file = &file;
    source->buffer = file.InMemory() ? nullptr
                                     : static_cast<char*>((*cinfo->mem->alloc_small)(
                                           reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBuffer));
    source->height[0] = static_cast<JOCTET>(band.frameHeight >> 8);
    source->height[1] = static_cast<JOCTET>(band.frameHeight & 0xFF);
    source->spans[0] = {nullptr, 0, band.heightField};
    source->spans[1] = {source->height, 0, 2};
    source->spans[2] = {nullptr, band.heightField + 2, band.scanData};
    source->spans[3] = {nullptr, band.dataBegin, file.Size()};
    source->span = 0;
    source->at = 0;
    source->firstInterval = band.firstInterval;
    cinfo->src = &source->pub;
}

}  // namespace

int ReadJPEGHeader(const TPictureFile& file, TJPEGHeader* header)
{
    return ScaledJPEGSize(file, 1, header);
}

int ScaledJPEGSize(const TPictureFile& file, int scaleDenom, TJPEGHeader* header)
{
    jpeg_decompress_struct cinfo;
    TFileSource source;
    TErrorManager errors;
    InitErrors(&errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code != 0 ? code : -1;
    }
    jpeg_create_decompress(&cinfo);
    UseSource(&cinfo, &source, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(scaleDenom);
    jpeg_calc_output_dimensions(&cinfo);
    header->width = static_cast<int>(cinfo.output_width);
    header->height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

int DecodeJPEG(const TPictureFile& file, const TJPEGOptions* options, TJPEGTarget* target)
{
    jpeg_decompress_struct cinfo;
    TFileSource source;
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
    UseSource(&cinfo, &source, file);
    jpeg_read_header(&cinfo, TRUE);
    const bool streamed = target->rowAt != nullptr;
    if (streamed && !jpeg_has_multiple_scans(&cinfo) && !OnlyEndAfterScan(file, NextOffset(source))) {
        jpeg_destroy_decompress(&cinfo);
        return JPEGNeedsWholeDecode;
    }

    TRowOutput output;
    SetOutput(&cinfo, options, &output);
    jpeg_start_decompress(&cinfo);

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    if (width != target->width || height != target->height)
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        uint8_t* row = streamed ? target->rowAt(target->context, y)
                                : target->bits + target->stride * static_cast<std::ptrdiff_t>(y);
        ReadRow(&cinfo, output, row, target->scratch);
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

int ReadJPEGLayout(const TPictureFile& file, TJPEGLayout* layout)
{
    jpeg_decompress_struct cinfo;
    TFileSource source;
    TErrorManager errors;
    InitErrors(&errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code != 0 ? code : -1;
    }
    jpeg_create_decompress(&cinfo);
    UseSource(&cinfo, &source, file);
    jpeg_read_header(&cinfo, TRUE);
    *layout = TJPEGLayout{};
    layout->width = static_cast<int>(cinfo.image_width);
    layout->height = static_cast<int>(cinfo.image_height);
    layout->oneSequentialScan = !cinfo.progressive_mode && !cinfo.arith_code && !jpeg_has_multiple_scans(&cinfo);
    layout->restartInterval = static_cast<int>(cinfo.restart_interval);
    layout->mcuRowHeight = cinfo.max_v_samp_factor * DCTSIZE;
    // A scan of one component has an MCU of one block, and a row of MCUs is as many
    // rows of blocks as the component has in one row of the picture's MCUs.
    if (cinfo.comps_in_scan == 1) {
        const jpeg_component_info* component = cinfo.cur_comp_info[0];
        layout->mcusPerRow = static_cast<int>(component->width_in_blocks) * component->v_samp_factor;
        layout->mcus = int64_t(component->width_in_blocks) * component->height_in_blocks;
    } else {
        layout->mcusPerRow = static_cast<int>((cinfo.image_width + cinfo.max_h_samp_factor * DCTSIZE - 1) /
                                              static_cast<unsigned>(cinfo.max_h_samp_factor * DCTSIZE));
        layout->mcus = int64_t(layout->mcusPerRow) * cinfo.total_iMCU_rows;
    }
    for (int c = 0; c < cinfo.num_components; ++c)
        if (cinfo.comp_info[c].v_samp_factor < cinfo.max_v_samp_factor)
            layout->verticalContext = true;
    layout->scanData = NextOffset(source);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

int DecodeJPEGBand(const TPictureFile& file, const TJPEGBand& band, const TJPEGOptions* options, TJPEGTarget* target)
{
    jpeg_decompress_struct cinfo;
    TBandSource source;
    TErrorManager errors;
    InitErrors(&errors);
    cinfo.err = &errors.pub;
    target->rowsDone = 0;
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code != 0 ? code : -1;
    }
    jpeg_create_decompress(&cinfo);
    UseBandSource(&cinfo, &source, file, band);
    jpeg_read_header(&cinfo, TRUE);
    TRowOutput output;
    SetOutput(&cinfo, options, &output);
    jpeg_start_decompress(&cinfo);
    if (static_cast<int>(cinfo.output_width) != target->width ||
        static_cast<int>(cinfo.output_height) < band.skipRows + target->height)
        ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
    while (static_cast<int>(cinfo.output_scanline) < band.skipRows) {
        JSAMPROW discard = target->scratch;
        jpeg_read_scanlines(&cinfo, &discard, 1);
    }
    for (int y = 0; y < target->height; ++y) {
        ReadRow(&cinfo, output, target->bits + target->stride * static_cast<std::ptrdiff_t>(y), target->scratch);
        target->rowsDone = y + 1;
        if (target->rowDone && !target->rowDone(target->context, target->rowsDone)) {
            jpeg_destroy_decompress(&cinfo);
            return JPEGStopped;
        }
    }
    // The rest of the band's stream is the next band's.
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

void RaiseJPEGError(int code)
{
    if (code == JERR_OUT_OF_MEMORY)
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    throw EJPEG(FormatInt(Msg::JPEGError, code));
}

}  // namespace minateru
