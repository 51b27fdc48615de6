// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF reader: our own walk of the blocks up to the first frame's end, then Qt's
// reader for its pixels.
#include "graphics/readers/gif_reader.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/qt_decode.h"

#include <algorithm>

namespace minateru {

namespace {

constexpr std::size_t kHeaderSize = 13;  // signature and logical screen descriptor
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;

[[noreturn]] void Fail()
{
    RaiseInvalidKind(kGifKind.name);
}

// The offset after the sub-blocks that start at pos, up to their empty one.
std::size_t SkipSubBlocks(const TBytes& b, std::size_t pos)
{
    for (;;) {
        if (!b.Has(pos, 1))
            Fail();
        const std::size_t length = b.U8(pos);
        if (!b.Has(pos + 1, length))
            Fail();
        pos += 1 + length;
        if (length == 0)
            return pos;
    }
}

std::size_t ColourTableSize(std::uint8_t packed)
{
    return packed & 0x80 ? 3 * (std::size_t(2) << (packed & 7)) : 0;
}

// The first frame's size, once its whole data is found in the file.
void CheckFirstFrame(const TBytes& b, int& width, int& height)
{
    std::size_t pos = kHeaderSize + ColourTableSize(b.U8(10));
    for (;;) {
        if (!b.Has(pos, 1))
            Fail();
        const std::uint8_t block = b.U8(pos);
        if (block == kExtension) {
            pos = SkipSubBlocks(b, pos + 2);
        } else if (block == kImage) {
            if (!b.Has(pos, 11))
                Fail();
            width = b.U16(pos + 5);
            height = b.U16(pos + 7);
            pos += 10 + ColourTableSize(b.U8(pos + 9));
            // The LZW code size; past the file's end it reads 0.
            const std::uint8_t codeSize = b.U8(pos);
            if (codeSize < 1 || codeSize > 11)
                Fail();
            SkipSubBlocks(b, pos + 1);
            return;
        } else {
            Fail();  // the trailer before any frame, or no block at all
        }
    }
}

}  // namespace

bool GifHeaderValid(std::string_view head)
{
    const std::string_view signature = head.substr(0, 6);
    return head.size() >= kHeaderSize && (signature == "GIF87a" || signature == "GIF89a");
}

QImage ReadGif(std::string_view data)
{
    const TBytes b(data);
    if (!GifHeaderValid(data))
        Fail();
    int frameWidth = 0, frameHeight = 0;
    CheckFirstFrame(b, frameWidth, frameHeight);
    // Qt draws the frame on the logical screen, or on the frame's own size where the
    // screen has none.
    const int width = b.U16(6) ? b.U16(6) : frameWidth;
    const int height = b.U16(8) ? b.U16(8) : frameHeight;
    if (!PictureSizeAllowed(std::max(width, frameWidth), std::max(height, frameHeight)))
        Fail();
    RequireQtReader(kGifKind);
    return DecodeWithQt(data, kGifKind);
}

}  // namespace minateru
