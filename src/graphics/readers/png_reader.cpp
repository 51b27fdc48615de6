// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG picture: our own walk of the chunks at load, libpng's decode on first use,
// and the rows turned upright as they come.
#include "graphics/readers/png_reader.h"

#include "graphics/picture/orientation.h"
#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/png_decode.h"
#include "graphics/stretch/stretch.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace minateru {

namespace {

constexpr std::string_view kKind = "PNG";
constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr std::size_t kChunkHeader = 8;
constexpr std::uint32_t kMaxChunk = 0x7FFFFFFF;
// Deflate gives at most 1032 bytes for one it reads (a 258-byte match in two bits).
constexpr std::uint64_t kMaxInflation = 1032;
// An eXIf chunk larger than this holds no orientation worth reading.
constexpr std::uint32_t kMaxExif = 1 << 16;

[[noreturn]] void Fail()
{
    RaiseInvalidKind(kKind);
}

struct THeader {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    std::uint64_t imageData = 0;  // bytes of the IDAT chunks
    int orientation = kUpright;
};

bool ValidDepth(int colourType, int depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

int Channels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// The bytes the image data must inflate to: each row of each pass with its filter byte.
std::uint64_t RawSize(const THeader& h)
{
    const std::uint64_t bits = std::uint64_t(h.depth) * std::uint64_t(Channels(h.colourType));
    const auto rows = [&](std::uint64_t w, std::uint64_t n) { return w == 0 ? 0 : n * (1 + (w * bits + 7) / 8); };
    if (h.interlace == 0)
        return rows(h.width, h.height);
    struct TPass {
        std::uint32_t x, y, dx, dy;
    };
    static constexpr TPass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const TPass& p : kPasses) {
        const std::uint64_t w = h.width > p.x ? (h.width - p.x + p.dx - 1) / p.dx : 0;
        const std::uint64_t n = h.height > p.y ? (h.height - p.y + p.dy - 1) / p.dy : 0;
        total += n == 0 ? 0 : rows(w, n);
    }
    return total;
}

bool ChunkType(std::string_view type)
{
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Reads length bytes from offset through buffer, feeding the CRC and keeping at most
// keep bytes of them in kept.
void ReadChunkData(const TPictureFile& file, std::uint64_t offset, std::uint64_t length, std::vector<char>& buffer,
                   uLong& crc, std::string* kept)
{
    while (length > 0) {
        std::string_view piece;
        if (!file.Piece(offset, buffer.data(), buffer.size(), piece))
            TPictureFile::RaiseReadError();
        if (piece.empty())
            Fail();
        // zlib's CRC takes at most 4 GiB a call.
        piece = piece.substr(0, std::size_t(std::min<std::uint64_t>({piece.size(), length, std::uint64_t(1) << 30})));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), uInt(piece.size()));
        if (kept)
            kept->append(piece);
        offset += piece.size();
        length -= piece.size();
    }
}

// Walks the chunks from the signature to IEND: each whole, of a well-formed type,
// its CRC right; the header first and sound, a palette where one is needed, one run
// of image data holding enough bytes for the picture.
THeader WalkChunks(const TPictureFile& file)
{
    THeader h;
    std::vector<char> buffer(std::size_t(64) << 10);
    bool palette = false, imageDataEnded = false;
    for (std::uint64_t pos = kSignature.size(), index = 0;; ++index) {
        char head[kChunkHeader + 13];
        std::string_view piece;
        if (!file.Piece(pos, head, sizeof head, piece))
            TPictureFile::RaiseReadError();
        if (piece.size() < kChunkHeader)
            Fail();
        const TBytes b(piece);
        const std::uint32_t length = b.U32BE(0);
        const std::string_view type = piece.substr(4, 4);
        if (length > kMaxChunk || !ChunkType(type))
            Fail();
        if ((index == 0) != (type == "IHDR"))
            Fail();
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
        std::string exif;
        const bool keepExif = type == "eXIf" && length <= kMaxExif && h.orientation == kUpright;
        ReadChunkData(file, pos + kChunkHeader, length, buffer, crc, keepExif ? &exif : nullptr);
        char stored[4];
        std::string_view crcPiece;
        if (!file.Piece(pos + kChunkHeader + length, stored, sizeof stored, crcPiece))
            TPictureFile::RaiseReadError();
        if (crcPiece.size() < 4 || TBytes(crcPiece).U32BE(0) != std::uint32_t(crc))
            Fail();
        if (type == "IHDR") {
            if (length != 13 || piece.size() < kChunkHeader + 13)
                Fail();
            h.width = b.U32BE(8);
            h.height = b.U32BE(12);
            h.depth = b.U8(16);
            h.colourType = b.U8(17);
            h.interlace = b.U8(20);
            if (!PictureSizeAllowed(h.width, h.height) || !ValidDepth(h.colourType, h.depth) || b.U8(18) != 0 ||
                b.U8(19) != 0 || h.interlace > 1)
                Fail();
        } else if (type == "PLTE") {
            palette = true;
        } else if (type == "IDAT") {
            if (imageDataEnded)
                Fail();
            h.imageData += length;
        } else if (type == "IEND") {
            break;
        } else if (keepExif) {
            h.orientation = TiffOrientation(exif);
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            Fail();  // a critical chunk libpng does not know
        }
        if (type != "IDAT" && h.imageData > 0)
            imageDataEnded = true;
        pos += kChunkHeader + std::uint64_t(length) + 4;
    }
    if (h.imageData == 0 || (h.colourType == 3 && !palette))
        Fail();
    if (RawSize(h) > h.imageData * kMaxInflation + 1024)
        Fail();
    return h;
}

// Where the decode's rows go: straight into the picture, or through one row of
// scratch turned into place.
struct TFullTarget {
    QImage* image;
    int orientation;
    int width, height;  // stored
    std::vector<std::uint32_t> scratch;
};

std::uint8_t* FullRowAt(void* context, int y)
{
    auto* t = static_cast<TFullTarget*>(context);
    return t->scratch.empty() ? t->image->scanLine(y) : reinterpret_cast<std::uint8_t*>(t->scratch.data());
}

bool FullRowDone(void* context, int y)
{
    auto* t = static_cast<TFullTarget*>(context);
    if (!t->scratch.empty())
        PutUprightRow(*t->image, t->scratch.data(), y, t->width, t->height, t->orientation);
    return true;
}

// The rows as libpng makes them, two at a time: the one asked for and the one
// before it.
class TPNGRows : public TForwardRows {
public:
    TPNGRows(TPNGStream* stream, int width, int height)
        : stream_(stream),
          width_(width),
          height_(height),
          rows_(2 * std::size_t(width))
    {
    }
    ~TPNGRows() override { ClosePNGStream(stream_); }
    TPNGRows(const TPNGRows&) = delete;
    TPNGRows& operator=(const TPNGRows&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const TPixel* Row(int y) override
    {
        for (; next_ <= y; ++next_)
            if (ReadPNGRow(stream_, reinterpret_cast<std::uint8_t*>(At(next_))) != PNGDecoded)
                Fail();
        return At(y);
    }

private:
    std::uint32_t* At(int y) { return rows_.data() + std::size_t(y % 2) * std::size_t(width_); }

    TPNGStream* stream_;
    int width_, height_;
    int next_ = 0;
    std::vector<std::uint32_t> rows_;
};

}  // namespace

struct TPNGImage::TState {
    TPictureFile file;
    THeader header;
    bool decoded = false;
    QImage image;
    // The last reduced picture the preview was given.
    QImage preview;
};

TPNGImage::TPNGImage() : state_(std::make_unique<TState>()) {}
TPNGImage::~TPNGImage() = default;

bool PNGHeaderValid(std::string_view head)
{
    return head.size() >= kSignature.size() + kChunkHeader && head.substr(0, kSignature.size()) == kSignature &&
           head.substr(kSignature.size() + 4, 4) == "IHDR";
}

void TPNGImage::Load(TPictureFile file)
{
    if (!PNGHeaderValid(file.Head()) || file.Size() > kMaxPictureFileBytes)
        Fail();
    TState fresh;
    fresh.header = WalkChunks(file);
    fresh.file = std::move(file);
    *state_ = std::move(fresh);
}

int TPNGImage::Width() const
{
    const THeader& h = state_->header;
    return int(SwapsSides(h.orientation) ? h.height : h.width);
}

int TPNGImage::Height() const
{
    const THeader& h = state_->header;
    return int(SwapsSides(h.orientation) ? h.width : h.height);
}

const QImage& TPNGImage::FullImage() const
{
    TState& s = *state_;
    if (s.decoded || s.header.width == 0)
        return s.image;
    s.decoded = true;
    const THeader& h = s.header;
    // Rows that turn into place need room of their own; an interlaced file fills its
    // stored rows in passes and turns once they are done.
    const bool direct = h.orientation == kUpright || h.interlace != 0;
    QImage image = direct ? QImage(int(h.width), int(h.height), QImage::Format_RGB32)
                          : QImage(Width(), Height(), QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    if (!direct)
        image.fill(0xFF000000u);
    TFullTarget full{&image, h.orientation, int(h.width), int(h.height), {}};
    if (!direct)
        full.scratch.resize(h.width);
    TPNGTarget target;
    target.width = int(h.width);
    target.height = int(h.height);
    target.context = &full;
    target.rowAt = FullRowAt;
    target.rowDone = FullRowDone;
    const int code = DecodePNG(s.file, &target);
    // The rows the decoder never finished are black, not whatever memory held.
    if (direct && code != PNGDecoded)
        for (int y = target.rowsDone; y < int(h.height); ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(image.scanLine(y)), h.width, 0xFF000000u);
    s.image = direct ? Upright(std::move(image), h.orientation) : std::move(image);
    s.preview = QImage();
    if (code != PNGDecoded)
        Fail();
    return s.image;
}

std::unique_ptr<TForwardRows> TPNGImage::Rows() const
{
    const TState& s = *state_;
    const THeader& h = s.header;
    if (s.decoded || h.width == 0 || h.interlace != 0 || h.orientation != kUpright)
        return nullptr;
    TPNGStream* stream = OpenPNGStream(s.file, int(h.width), int(h.height));
    return stream ? std::make_unique<TPNGRows>(stream, int(h.width), int(h.height)) : nullptr;
}

QImage TPNGImage::PreviewImage(int width, int height) const
{
    TState& s = *state_;
    if (s.decoded || width <= 0 || height <= 0)
        return FullImage();
    if (s.preview.width() >= width && s.preview.height() >= height)
        return s.preview;
    // The picture reduced by a whole factor, no smaller than asked; where it would not
    // be reduced at all the whole decode is the preview.
    const int factor = std::min(int(s.header.width) / width, int(s.header.height) / height);
    std::unique_ptr<TForwardRows> rows = factor >= 2 ? Rows() : nullptr;
    if (!rows)
        return FullImage();
    try {
        s.preview = AreaAverageStretchRows(*rows, int(s.header.width) / factor, int(s.header.height) / factor,
                                           QImage::Format_RGB32);
    } catch (const EInvalidGraphic&) {
        // The whole decode keeps what it decoded, and raises once.
        return FullImage();
    }
    return s.preview;
}

}  // namespace minateru
