// SPDX-License-Identifier: GPL-2.0-or-later
// Small files of the picture kinds beyond the form's five, made on the spot: PNG
// chunks and GIF blocks written here, WebP through Qt's writer, TIFF written here in
// either byte order, HEIC and AVIF through libheif's encoders; EXIF orientation in
// each kind that carries it, and the picture each should show.
#pragma once

#include "support/little_endian.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTransform>

#include <libheif/heif.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace minateru::kindfiles {

inline std::string Be32(std::uint32_t v)
{
    return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

inline std::string Be16(unsigned v)
{
    return {char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// Four blocks: opaque red, green and blue, and a last one clear at its left, half
// clear red in its middle, opaque white at its right; not premultiplied.
inline QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            QRgb p = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) : !right ? qRgb(0, 0, 255) : 0;
            if (bottom && right)
                p = x < w / 2 + w / 6   ? qRgba(0, 0, 0, 0)
                    : x < w / 2 + w / 3 ? qRgba(255, 0, 0, 128)
                                        : qRgb(255, 255, 255);
            image.setPixel(x, y, p);
        }
    return image;
}

// The picture as drawn over black.
inline QImage OverBlackExpected(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int a = qAlpha(p);
            out.setPixel(x, y,
                         qRgb((qRed(p) * a + 127) / 255, (qGreen(p) * a + 127) / 255, (qBlue(p) * a + 127) / 255));
        }
    return out;
}

// A picture whose every pixel differs, so that any turn or mirror shows.
inline QImage Asymmetric(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 + x * 200 / w, 40 + y * 200 / h, (x * 7 + y * 13) % 256));
    return image;
}

// What a camera stores of the upright scene for the EXIF orientation: the scene
// turned back the other way, by Qt's own transforms.
inline QImage StoredFor(const QImage& scene, int orientation)
{
    const auto turned = [&scene](qreal degrees) { return scene.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return scene.mirrored(true, false);
    case 3: return turned(180);
    case 4: return scene.mirrored(false, true);
    case 5: return turned(90).mirrored(true, false);  // transposed
    case 6: return turned(-90);
    case 7: return turned(90).mirrored(false, true);  // transposed the other way
    case 8: return turned(90);
    default: return scene;
    }
}

// TIFF-structured EXIF data of one directory holding the orientation.
inline std::string ExifBlock(int orientation, bool bigEndian = false)
{
    const auto u16 = [bigEndian](unsigned v) { return bigEndian ? Be16(v) : Le16(v); };
    const auto u32 = [bigEndian](std::uint32_t v) { return bigEndian ? Be32(v) : Le32(v); };
    return std::string(bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(1) + u16(0x0112) + u16(3) + u32(1) +
           u16(unsigned(orientation)) + u16(0) + u32(0);
}

// The JPEG with an EXIF segment of the orientation right after its start marker.
inline std::string WithJpegExif(const std::string& jpeg, int orientation, bool bigEndian = false)
{
    const std::string body = std::string("Exif\0\0", 6) + ExifBlock(orientation, bigEndian);
    return jpeg.substr(0, 2) + "\xFF\xE1" + Be16(unsigned(body.size() + 2)) + body + jpeg.substr(2);
}

inline std::string PngChunk(std::string_view type, std::string_view data)
{
    const std::string typed = std::string(type) + std::string(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    return Be32(std::uint32_t(data.size())) + typed + Be32(std::uint32_t(crc));
}

inline std::string Encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image) ? bytes.toStdString() : std::string();
}

inline std::string Png(const QImage& image)
{
    return Encoded(image, "PNG");
}

// The PNG with a chunk put right after its header chunk.
inline std::string WithPngChunk(const std::string& png, std::string_view type, std::string_view data)
{
    constexpr std::size_t kAfterHeader = 8 + 25;
    return png.substr(0, kAfterHeader) + PngChunk(type, data) + png.substr(kAfterHeader);
}

// A PNG of the chunks given, after the signature and a header of the size given.
inline std::string PngOf(std::uint32_t w, std::uint32_t h, const std::string& chunks, int colourType = 6)
{
    const std::string header = Be32(w) + Be32(h) + char(8) + char(colourType) + std::string(3, '\0');
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header) + chunks + PngChunk("IEND", "");
}

// An interlaced (Adam7) 8-bit RGBA PNG of the picture, written by libpng.
inline std::string InterlacedPng(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, std::size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height(); ++y)
        rows.push_back(const_cast<png_bytep>(image.constScanLine(y)));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The PNG with one byte of its image data changed and the chunk's CRC made right
// again: sound as chunks, damaged as a stream.
inline std::string WithDamagedStream(const std::string& png)
{
    const std::size_t idat = png.find("IDAT") - 4;
    const std::uint32_t length = std::uint32_t(static_cast<unsigned char>(png[idat])) << 24 |
                                 std::uint32_t(static_cast<unsigned char>(png[idat + 1])) << 16 |
                                 std::uint32_t(static_cast<unsigned char>(png[idat + 2])) << 8 |
                                 static_cast<unsigned char>(png[idat + 3]);
    std::string data = png.substr(idat + 8, length);
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x5A);
    return png.substr(0, idat) + PngChunk("IDAT", data) + png.substr(idat + 12 + length);
}

// LZW codes of one size (the table never grows: a clear code every so often), so no
// compression is needed to write a frame.
inline std::string GifFrameData(const std::vector<std::uint8_t>& indices)
{
    constexpr unsigned kClear = 256, kEnd = 257;
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    const auto put = [&](unsigned code) {
        bits |= std::uint32_t(code) << count;
        count += 9;
        while (count >= 8) {
            bytes += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 200 == 0)
            put(kClear);
        put(indices[i]);
    }
    put(kEnd);
    if (count > 0)
        bytes += char(bits & 0xFF);
    std::string blocks(1, char(8));  // the minimum code size
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::string piece = bytes.substr(at, 255);
        blocks += char(piece.size()) + piece;
    }
    return blocks + '\0';
}

// A GIF of the frames (each the screen's size), looping; pixels with alpha 0 are the
// transparent index.
inline std::string Gif(const std::vector<QImage>& frames)
{
    const int w = frames.at(0).width(), h = frames.at(0).height();
    std::map<QRgb, std::uint8_t> palette;
    std::string table;
    for (const QImage& frame : frames)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = frame.pixel(x, y);
                if (qAlpha(p) != 0 && !palette.count(p | 0xFF000000u)) {
                    palette[p | 0xFF000000u] = std::uint8_t(palette.size());
                    table += {char(qRed(p)), char(qGreen(p)), char(qBlue(p))};
                }
            }
    table.resize(256 * 3, '\0');
    std::string gif = "GIF89a" + Le16(unsigned(w)) + Le16(unsigned(h)) + char(0xF7) + '\0' + '\0' + table;
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16) + Le16(0) + '\0';
    for (const QImage& frame : frames) {
        gif += std::string("\x21\xF9\x04\x05", 4) + Le16(10) + char(255) + '\0';  // transparent index 255
        gif += '\x2C' + Le16(0) + Le16(0) + Le16(unsigned(w)) + Le16(unsigned(h)) + '\0';
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = frame.pixel(x, y);
                indices.push_back(qAlpha(p) == 0 ? 255 : palette.at(p | 0xFF000000u));
            }
        gif += GifFrameData(indices);
    }
    return gif + '\x3B';
}

// Lossless (quality 100), as Qt's WebP plugin writes it.
inline std::string Webp(const QImage& image)
{
    return Encoded(image, "webp", 100);
}

// The WebP in an extended container with an EXIF chunk of the orientation.
inline std::string WithWebpExif(const std::string& webp, int orientation, int w, int h, bool alpha)
{
    std::string chunks = webp.substr(12);
    std::string flags(4, '\0');
    if (chunks.substr(0, 4) == "VP8X") {
        flags = chunks.substr(8, 4);
        chunks = chunks.substr(18);
    }
    flags[0] = char(flags[0] | 0x08 | (alpha ? 0x10 : 0));
    const auto u24 = [](int v) { return Le32(std::uint32_t(v)).substr(0, 3); };
    const std::string exif = ExifBlock(orientation);
    std::string body = "WEBP" + std::string("VP8X") + Le32(10) + flags + u24(w - 1) + u24(h - 1) + chunks + "EXIF" +
                       Le32(std::uint32_t(exif.size())) + exif;
    return "RIFF" + Le32(std::uint32_t(body.size())) + body;
}

// An uncompressed TIFF of the picture (RGBA with unassociated alpha, one strip),
// its Orientation tag given unless 0.
inline std::string Tiff(const QImage& picture, int orientation, bool bigEndian = false)
{
    const auto u16 = [bigEndian](unsigned v) { return bigEndian ? Be16(v) : Le16(v); };
    const auto u32 = [bigEndian](std::uint32_t v) { return bigEndian ? Be32(v) : Le32(v); };
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::string pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            pixels += {char(qRed(p)), char(qGreen(p)), char(qBlue(p)), char(qAlpha(p))};
        }
    struct TEntry {
        unsigned tag, type;
        std::uint32_t count, value;
    };
    std::vector<TEntry> entries = {
        {256, 4, 1, std::uint32_t(image.width())},
        {257, 4, 1, std::uint32_t(image.height())},
        {258, 3, 4, 0},  // bits per sample: at the offset below
        {259, 3, 1, 1},
        {262, 3, 1, 2},
        {273, 4, 1, 0},  // the strip's offset: below
        {277, 3, 1, 4},
        {278, 4, 1, std::uint32_t(image.height())},
        {279, 4, 1, std::uint32_t(pixels.size())},
        {284, 3, 1, 1},
        {338, 3, 1, 2},
    };
    if (orientation)
        entries.insert(entries.begin() + 6, TEntry{274, 3, 1, std::uint32_t(orientation)});
    const std::uint32_t directory = 8;
    const std::uint32_t bitsAt = directory + 2 + std::uint32_t(entries.size()) * 12 + 4;
    const std::uint32_t stripAt = bitsAt + 8;
    std::string out = std::string(bigEndian ? "MM" : "II") + u16(42) + u32(directory) + u16(unsigned(entries.size()));
    for (TEntry e : entries) {
        if (e.tag == 258)
            e.value = bitsAt;
        if (e.tag == 273)
            e.value = stripAt;
        out += u16(e.tag) + u16(e.type) + u32(e.count);
        out += e.type == 3 && e.count == 1 ? u16(e.value) + u16(0) : u32(e.value);
    }
    out += u32(0) + u16(8) + u16(8) + u16(8) + u16(8) + pixels;
    return out;
}

inline heif_error AppendTo(heif_context*, const void* data, std::size_t size, void* out)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// The picture encoded by libheif (HEVC for HEIC, AV1 for AVIF) at its best quality
// and full chroma, the orientation given as its transformations; empty when the
// encoder is missing.
inline std::string Heif(const QImage& picture, heif_compression_format format, int orientation = 1)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    std::string out;
    if (heif_context_get_encoder_for_format(context, format, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 100);
        heif_encoder_set_parameter_string(encoder, "chroma", "444");
        heif_image* raw = nullptr;
        heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &raw);
        heif_image_add_plane(raw, heif_channel_interleaved, image.width(), image.height(), 8);
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                std::uint8_t* q = plane + y * stride + 4 * x;
                q[0] = std::uint8_t(qRed(p));
                q[1] = std::uint8_t(qGreen(p));
                q[2] = std::uint8_t(qBlue(p));
                q[3] = std::uint8_t(qAlpha(p));
            }
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->image_orientation = heif_orientation(orientation);
        if (heif_context_encode_image(context, raw, encoder, options, nullptr).code == heif_error_Ok) {
            heif_writer writer{1, AppendTo};
            heif_context_write(context, &writer, &out);
        }
        heif_encoding_options_free(options);
        heif_image_release(raw);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return out;
}

// Small files of each kind that declare a picture beyond the limit, or one their
// data cannot hold, or that inflate far beyond their size: each must be refused (a
// PNG's compressed text is not inflated: it reads as its picture) at once, before
// anything of the declared size is made.
struct THostile {
    std::string name;
    std::string file;
    std::string kind;  // in the refusal's text; empty for a file that must load
};

inline std::vector<THostile> HostileFiles()
{
    const std::string idat = PngChunk("IDAT", std::string("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9));
    std::string heic = Heif(Transparent(24, 12), heif_compression_HEVC);
    if (const std::size_t ispe = heic.find("ispe"); ispe != std::string::npos)
        heic.replace(ispe + 8, 8, Be32(40000) + Be32(40000));
    // 64 MiB of text in a chunk of about 64 KiB, beside a sound picture.
    const std::string zeros(std::size_t(64) << 20, '\0');
    uLongf packedSize = compressBound(uLong(zeros.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(zeros.data()),
              uLong(zeros.size()), 9);
    packed.resize(packedSize);
    return {
        {"side.png", PngOf(40000, 1, idat), "PNG"},
        // Within the limit, but a few bytes of image data cannot hold it.
        {"inflates.png", PngOf(16000, 16000, idat), "PNG"},
        {"text-bomb.png", WithPngChunk(Png(Transparent(24, 12)), "zTXt", std::string("c\0\0", 3) + packed), ""},
        {"screen.gif",
         "GIF89a" + Le16(40000) + Le16(40000) + std::string(3, '\0') + "\x2C" + std::string(8, '\0') +
             std::string("\0\x08\x01\x00\0;", 6),
         "GIF"},
        {"canvas.webp",
         "RIFF" + Le32(22) + "WEBPVP8X" + Le32(10) + std::string(4, '\0') + Le32(19999).substr(0, 3) +
             Le32(19999).substr(0, 3),
         "WebP"},
        {"page.tif",
         std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(4) + Le32(1) + Le32(40000) + Le16(257) +
             Le16(4) + Le32(1) + Le32(40000) + Le32(0),
         "TIFF"},
        {"wide.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='10'/>", "SVG"},
        {"entities.svg",
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><text>&d;&d;&d;&d;</text></svg>",
         "SVG"},
        {"box.heic", heic, "HEIC"},
    };
}

}  // namespace minateru::kindfiles
