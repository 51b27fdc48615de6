// SPDX-License-Identifier: GPL-2.0-or-later
// The WebP reader: our own walk of the RIFF chunks for the canvas size and the EXIF
// orientation, then Qt's WebP plugin for the pixels.
#include "graphics/readers/webp_reader.h"

#include "graphics/picture/orientation.h"
#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/qt_decode.h"

namespace minateru {

namespace {

constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;

[[noreturn]] void Fail()
{
    RaiseInvalidKind(kWebpKind.name);
}

std::uint32_t U24(const TBytes& b, std::size_t at)
{
    return std::uint32_t(b.U8(at)) | std::uint32_t(b.U8(at + 1)) << 8 | std::uint32_t(b.U8(at + 2)) << 16;
}

// The canvas of the first chunk: the extended header's, or the one image's own.
bool CanvasSize(const TBytes& b, std::string_view fourcc, std::size_t body, std::size_t length, std::int64_t& width,
                std::int64_t& height)
{
    if (fourcc == "VP8X" && length >= 10) {
        width = std::int64_t(U24(b, body + 4)) + 1;
        height = std::int64_t(U24(b, body + 7)) + 1;
        return true;
    }
    // A key frame: 3 bytes of frame tag, the start code, then 14 bits a side.
    if (fourcc == "VP8 " && length >= 10 && b.U8(body + 3) == 0x9D && b.U8(body + 4) == 0x01 &&
        b.U8(body + 5) == 0x2A) {
        width = b.U16(body + 6) & 0x3FFF;
        height = b.U16(body + 8) & 0x3FFF;
        return true;
    }
    if (fourcc == "VP8L" && length >= 5 && b.U8(body) == 0x2F) {
        const std::uint32_t bits = b.U32(body + 1);
        width = std::int64_t(bits & 0x3FFF) + 1;
        height = std::int64_t(bits >> 14 & 0x3FFF) + 1;
        return true;
    }
    return false;
}

}  // namespace

bool WebpHeaderValid(std::string_view head)
{
    return head.size() >= kRiffHeader + kChunkHeader && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP";
}

QImage ReadWebp(std::string_view data)
{
    const TBytes b(data);
    if (!WebpHeaderValid(data))
        Fail();
    // A file cut before the end its RIFF header gives is damaged; bytes after it
    // are not the picture's.
    const std::uint64_t end = std::uint64_t(b.U32(4)) + 8;
    if (end > data.size() || end < kRiffHeader + kChunkHeader)
        Fail();
    std::int64_t width = 0, height = 0;
    int orientation = kUpright;
    for (std::size_t pos = kRiffHeader; pos < end;) {
        if (pos + kChunkHeader > end)
            Fail();
        const std::string_view fourcc = data.substr(pos, 4);
        const std::uint64_t length = b.U32(pos + 4);
        const std::size_t body = pos + kChunkHeader;
        if (length > end - body)
            Fail();
        if (pos == kRiffHeader && !CanvasSize(b, fourcc, body, std::size_t(length), width, height))
            Fail();
        if (fourcc == "EXIF")
            orientation = TiffOrientation(data.substr(body, std::size_t(length)));
        pos = body + std::size_t(length + (length & 1));
    }
    if (!PictureSizeAllowed(width, height))
        Fail();
    RequireQtReader(kWebpKind);
    return Upright(DecodeWithQt(data.substr(0, std::size_t(end)), kWebpKind), orientation);
}

}  // namespace minateru
