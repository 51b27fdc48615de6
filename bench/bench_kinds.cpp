// SPDX-License-Identifier: GPL-2.0-or-later
// The kinds beyond the form's five: how long each hostile small file takes to be
// refused (the goal: well under a second), and the load and full decode of a sound
// photo-like picture of each kind against its library's own decode in this process
// (Qt's reader, libheif, Qt's SVG renderer), which the program's checks, child and
// transparency over black add to.
#include "bench_timing.h"
#include "graphics/readers/picture.h"
#include "support/kind_files.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <functional>
#include <string>

using namespace minateru;
using namespace minateru::kindfiles;

namespace {

constexpr int kRuns = 5;

// Builds smooth gradients with a little noise over them. The seed is fixed, so each run encodes
// the same pixels, and the left eighth is half transparent, which makes the decoders handle alpha
// as well.
QImage PhotoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The unsigned product wraps modulo 2^32, and the top three bits give noise from 0 to
            // 7. At x = 480, y = 160 with noise 3 in a picture 3000 wide, red is 20 + 3 = 23,
            // green 10 + 3 = 13, blue 16 + 3 = 19, and alpha 255 since 480 is past 375.
            s = s * 1664525u + 1013904223u;
            const int n = int(s >> 29);
            row[x] = qRgba((x / 24 + n) & 0xFF, (y / 16 + n) & 0xFF, ((x + y) / 40 + n) & 0xFF, x < w / 8 ? 128 : 255);
        }
    }
    return image;
}

// The load and the full decode, as the window's preview and apply make them.
void Load(const std::string& name, const std::string& file)
{
    TPicture picture;
    try {
        // A refusal thrown here skips the decode and ends in the empty handler, so the caller
        // times a refusal just as it times a full decode.
        picture.LoadFromData(name, file);
        (void)picture.Graphic()->FullImage();
    } catch (const std::exception&) {
    }
}

QImage QtDecode(const std::string& file, const char* format)
{
    // QBuffer keeps a pointer to this array, so the array must outlive the reading.
    QByteArray bytes = QByteArray::fromStdString(file);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The limit is in megabytes and static in Qt: it holds for later readers in the process too,
    // not for this one alone.
    reader.setAllocationLimit(2048);
    return reader.read();
}

// Expects a sound file, as Heif() makes for the table in main; the hostile files go through Load()
// only.
QImage HeifDecode(const std::string& file)
{
    heif_context* context = heif_context_alloc();
    // The context reads straight from the caller's bytes, so file must stay unchanged until the
    // context is freed.
    heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    // This QImage only wraps libheif's plane, with libheif's own stride. The copy below gives it
    // pixels of its own before the release frees the plane.
    QImage out(plane, heif_image_get_width(image, heif_channel_interleaved),
               heif_image_get_height(image, heif_channel_interleaved), stride, QImage::Format_RGBA8888);
    out = out.copy();
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return out;
}

QImage SvgDraw(const std::string& file, int w, int h)
{
    QSvgRenderer renderer(QByteArray::fromStdString(file));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and the drawing blends over what is there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Draws 400 overlapping translucent circles at positions computed from the index, so the file is
// the same each run. Circle 1 has its centre at (997, 613), radius 21 and fill #101777; the fill
// number starts at 100000 and stays below 999999, which keeps it at six digits.
std::string Svg(int w, int h)
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                      std::to_string(h) + "'><rect width='100%' height='100%' fill='#203040'/>";
    for (int i = 0; i < 400; ++i)
        svg += "<circle cx='" + std::to_string((i * 997) % w) + "' cy='" + std::to_string((i * 613) % h) + "' r='" +
               std::to_string(20 + i % 200) + "' fill='#" + std::to_string(100000 + i * 1777 % 899999) +
               "' fill-opacity='0.4'/>";
    return svg + "</svg>";
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::printf("hostile small files, load and decode (median of %d):\n", kRuns);
    for (const THostile& h : HostileFiles())
        std::printf("  %-16s %8zu bytes  %8.1f ms\n", h.name.c_str(), h.file.size(),
                    MedianMs(kRuns, [&] { Load(h.name, h.file); }));

    const int w = 3000, h = 2000;
    const QImage photo = PhotoLike(w, h);
    const QImage small = PhotoLike(w / 2, h / 2);
    struct TKind {
        const char* name;
        std::string file;
        std::function<void()> peer;
        const char* peerName;
    };
    // The files are encoded once, before any timing. The peers below capture them by reference, so
    // they must live as long as the table.
    const std::string png = Png(photo), webp = Webp(photo), tiff = Tiff(photo, 1), svg = Svg(w, h);
    // Going through Indexed8 leaves at most 256 colours, as many as a GIF colour table holds.
    const std::string gif =
        Gif({photo.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_ARGB32)});
    const std::string heic = Heif(small, heif_compression_HEVC), avif = Heif(small, heif_compression_AV1);
    const TKind kinds[] = {
        {"p.png", png, [&] { (void)QtDecode(png, "png"); }, "Qt's PNG reader"},
        {"p.gif", gif, [&] { (void)QtDecode(gif, "gif"); }, "Qt's GIF reader"},
        {"p.webp", webp, [&] { (void)QtDecode(webp, "webp"); }, "Qt's WebP reader"},
        {"p.tif", tiff, [&] { (void)QtDecode(tiff, "tiff"); }, "Qt's TIFF reader"},
        {"p.svg", svg, [&] { (void)SvgDraw(svg, w, h); }, "QSvgRenderer"},
        {"p.heic", heic, [&] { (void)HeifDecode(heic); }, "libheif"},
        {"p.avif", avif, [&] { (void)HeifDecode(avif); }, "libheif"},
    };
    std::printf("sound pictures (%d x %d; HEIC and AVIF %d x %d), load and decode against the library alone:\n", w, h,
                w / 2, h / 2);
    for (const TKind& k : kinds) {
        // ms[0] is the program's load and decode, ms[1] the library's: 90 ms against 60 ms prints
        // a ratio of 1.50.
        const std::vector<double> ms = MediansInTurn(kRuns, {[&] { Load(k.name, k.file); }, k.peer});
        std::printf("  %-7s %9.1f ms  %-17s %9.1f ms  ratio %.2f\n", k.name, ms[0], k.peerName, ms[1], ms[0] / ms[1]);
    }
    // The ratios are printed for reading only; none of them changes the exit status.
    return 0;
}
