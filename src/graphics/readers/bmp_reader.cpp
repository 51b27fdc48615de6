// SPDX-License-Identifier: GPL-2.0-or-later
// The BMP reader: the file header before the DIB, the whole decode, and the rows read
// from the file a piece at a time or one by one.
#include "graphics/readers/bmp_reader.h"

#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_file.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/dib.h"
#include "graphics/rows/image_rows.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace minateru {

namespace {

using dib::kRle4;
using dib::kRle8;
using dib::PaletteBytes;
using dib::ParseHeader;
using dib::ReadPalette;
using dib::TRowDecoder;
using dib::THeader;

constexpr std::size_t kFileHeaderSize = 14;

// A .bmp file's header, from its first bytes, and where its colour bits start in a
// file of fileSize bytes; raises EInvalidGraphic for a malformed file.
THeader ParseFile(std::string_view head, std::uint64_t fileSize, std::size_t& bitsOffset)
{
    const TBytes file(head);
    if (!file.Has(0, kFileHeaderSize) || file.U8(0) != 'B' || file.U8(1) != 'M')
        throw EInvalidGraphic("");
    THeader h;
    if (!ParseHeader(TBytes(head.substr(kFileHeaderSize)), false, h))
        throw EInvalidGraphic("");
    const std::uint32_t offBits = file.U32(10);
    // An offset of 0 is taken to mean "right after the palette", as some writers leave it.
    bitsOffset = offBits == 0 ? kFileHeaderSize + h.paletteOffset + PaletteBytes(h) : std::size_t(offBits);
    if (offBits != 0 && (offBits < kFileHeaderSize + h.paletteOffset || offBits >= fileSize))
        throw EInvalidGraphic("");
    return h;
}

}  // namespace

QImage ReadBmp(std::string_view data)
{
    try {
        std::size_t bitsOffset = 0;
        const THeader h = ParseFile(data, data.size(), bitsOffset);
        bool hasAlpha = false;
        return dib::DecodeDib(TBytes(data.substr(kFileHeaderSize)), h, bitsOffset - kFileHeaderSize, true, hasAlpha);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    }
}

namespace {

// Rows are read in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// Byte ranges of a file met in increasing order, read a large piece at a time.
class TForwardReader {
public:
    explicit TForwardReader(const TPictureFile& file) : file_(file) {}
    const unsigned char* At(uint64_t offset, std::size_t size)
    {
        if (offset < start_ || offset - start_ + size > piece_.size()) {
            if (buffer_.size() < size)
                buffer_.resize(std::max(size, kPieceBytes));
            if (!file_.Piece(offset, buffer_.data(), buffer_.size(), piece_) || piece_.size() < size)
                TPictureFile::RaiseReadError();
            start_ = offset;
        }
        return reinterpret_cast<const unsigned char*>(piece_.data()) + (offset - start_);
    }

private:
    const TPictureFile& file_;
    std::vector<char> buffer_;
    uint64_t start_ = 0;
    std::string_view piece_;
};

// How to find and decode each row of an uncompressed file.
struct TFileRows {
    TRowDecoder Decoder;
    std::uint64_t BitsOffset;

    std::uint64_t Offset(int y) const { return BitsOffset + Decoder.Offset(y); }
};

// Those of the file whose first bytes are head, and its size. Null for an RLE file,
// or one whose first row lies beyond head (its colour table may not all be there);
// raises EInvalidGraphic as ReadBmp does.
std::unique_ptr<TFileRows> FileRows(std::string_view head, std::uint64_t fileSize, int& width, int& height)
{
    try {
        std::size_t bitsOffset = 0;
        const THeader h = ParseFile(head, fileSize, bitsOffset);
        width = int(h.width);
        height = int(h.height);
        if (h.compression == kRle4 || h.compression == kRle8)
            return nullptr;
        if (!PictureSizeAllowed(h.width, h.height))
            throw EInvalidGraphic("");
        if (bitsOffset > head.size() && head.size() < fileSize)
            return nullptr;
        TRowDecoder decoder(h, ReadPalette(TBytes(head.substr(kFileHeaderSize)), h, bitsOffset - kFileHeaderSize),
                            true, fileSize, bitsOffset);
        return std::make_unique<TFileRows>(TFileRows{std::move(decoder), bitsOffset});
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    }
}

// The bytes the headers are read from: all of them when they are in memory.
std::string_view HeadOf(const TPictureFile& file, std::string& storage)
{
    if (file.InMemory())
        return file.Whole(storage);
    storage = file.Head();
    return storage;
}

}  // namespace

QImage ReadBmp(const TPictureFile& file)
{
    int width = 0, height = 0;
    const std::unique_ptr<TFileRows> rows = FileRows(file.Head(), file.Size(), width, height);
    if (file.Size() > kMaxPictureFileBytes)
        throw EInvalidGraphic(std::string(Msg::InvalidBitmap));
    if (!rows) {
        std::string storage;
        return ReadBmp(file.Whole(storage));
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfMemory(std::string(Msg::OutOfMemory));
    // In the file's order, bottom-up rows from the last.
    const bool bottomUp = height > 1 && rows->Offset(0) > rows->Offset(1);
    const std::size_t rowBytes = rows->Decoder.RowBytes();
    TForwardReader reader(file);
    for (int i = 0; i < height; ++i) {
        const int y = bottomUp ? height - 1 - i : i;
        rows->Decoder.Decode(reader.At(rows->Offset(y), rowBytes), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

struct TBmpRows::TState : TFileRows {};

TBmpRows::TBmpRows(TPictureFile file) : file_(std::move(file))
{
    std::string head;
    if (std::unique_ptr<TFileRows> rows = FileRows(HeadOf(file_, head), file_.Size(), width_, height_))
        state_ = std::make_unique<TState>(TState{std::move(*rows)});
}

TBmpRows::~TBmpRows() = default;

const TPixel* TBmpRows::Row(int y, TPixel* scratch) const
{
    const TFileRows& rows = *state_;
    const std::size_t size = rows.Decoder.RowBytes();
    // Each thread reads into a row of its own, kept for its next row.
    thread_local std::vector<char> buffer;
    if (!file_.InMemory() && buffer.size() < size)
        buffer.resize(size);
    std::string_view bytes;
    if (!file_.Piece(rows.Offset(y), buffer.data(), size, bytes) || bytes.size() < size) {
        failed_ = true;
        std::fill(scratch, scratch + width_, kOpaque);
        return scratch;
    }
    rows.Decoder.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), reinterpret_cast<QRgb*>(scratch));
    return scratch;
}

namespace {

// A file's rows from the top, each read as it is asked for; the row asked for and
// the one before it stay, as a reader may hold both.
class TBmpForwardRows : public TForwardRows {
public:
    explicit TBmpForwardRows(std::unique_ptr<TBmpRows> rows)
        : rows_(std::move(rows)),
          width_(static_cast<std::size_t>(rows_->Width())),
          pixels_(2 * width_)
    {
    }
    int Width() const override { return rows_->Width(); }
    int Height() const override { return rows_->Height(); }
    const TPixel* Row(int y) override
    {
        const std::size_t slot = static_cast<std::size_t>(y % 2);
        if (held_[slot] != y) {
            const TPixel* row = rows_->Row(y, pixels_.data() + slot * width_);
            // The whole decode would have raised here.
            if (!rows_->RowsRead())
                TPictureFile::RaiseReadError();
            if (row != pixels_.data() + slot * width_)
                std::copy(row, row + width_, pixels_.data() + slot * width_);
            held_[slot] = y;
        }
        return pixels_.data() + slot * width_;
    }

private:
    std::unique_ptr<TBmpRows> rows_;
    std::size_t width_;
    std::vector<TPixel> pixels_;
    int held_[2] = {-1, -1};
};

}  // namespace

TBmpPicture::TBmpPicture(TPictureFile file) : file_(std::move(file))
{
    const TBmpRows rows(file_);
    if (!rows.ReadsRows() || file_.Size() > kMaxPictureFileBytes) {
        image_ = ReadBmp(file_);
        decoded_ = true;
    }
    width_ = decoded_ ? image_.width() : rows.Width();
    height_ = decoded_ ? image_.height() : rows.Height();
    if (!decoded_ && width_ > 0 && height_ > 0) {
        // The file's last row is one of these two: a file cut since it was opened
        // fails at load, as the whole decode did there.
        std::vector<TPixel> row(static_cast<std::size_t>(width_));
        (void)rows.Row(0, row.data());
        (void)rows.Row(height_ - 1, row.data());
        if (!rows.RowsRead())
            TPictureFile::RaiseReadError();
    }
    // The file is read again only while its rows are needed.
    if (decoded_)
        file_ = TPictureFile();
}

TBmpPicture::~TBmpPicture() = default;

const QImage& TBmpPicture::FullImage() const
{
    if (!decoded_) {
        image_ = ReadBmp(file_);
        decoded_ = true;
        file_ = TPictureFile();
    }
    return image_;
}

std::unique_ptr<TForwardRows> TBmpPicture::Rows() const
{
    if (decoded_)
        return nullptr;
    auto rows = std::make_unique<TBmpRows>(file_);
    return rows->ReadsRows() ? std::make_unique<TBmpForwardRows>(std::move(rows)) : nullptr;
}

std::unique_ptr<TRandomRows> ReadBmpRows(const TPictureFile& file)
{
    auto rows = std::make_unique<TBmpRows>(file);
    if (rows->ReadsRows())
        return rows;
    // An RLE file: its rows held whole, as the whole decode gives them.
    class TWholeRows : public TRandomRows {
    public:
        explicit TWholeRows(QImage image) : image_(std::move(image)), rows_(ImageRows(image_)) {}
        int Width() const override { return rows_.Width(); }
        int Height() const override { return rows_.Height(); }
        const TPixel* Row(int y, TPixel* scratch) const override { return rows_.Row(y, scratch); }

    private:
        QImage image_;
        TMemoryRows rows_;
    };
    return std::make_unique<TWholeRows>(ReadBmp(file));
}

}  // namespace minateru
