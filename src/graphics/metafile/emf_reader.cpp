// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile reader: our own check of the header and the record chain,
// then libemf2svg turns the records into SVG in one child process, the SVG keeps the
// file's text as text and loses every reference outside itself, and QSvgRenderer
// paints it in another.
#include "graphics/metafile/emf_reader.h"

#include "graphics/metafile/emf_text.h"
#include "graphics/metafile/metafile_child.h"
#include "graphics/metafile/svg_references.h"
#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "platform/core/errors.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emf2svg.h>
#include <memory>
#include <string>

// libemf2svg calls fontconfig's FcFini after each font lookup, and fontconfig aborts
// in it while any of its objects is held, as Qt holds them for the program's life;
// in the converter's child too, which inherits them. Nothing here needs fontconfig
// shut down, so the program's own FcFini, to which the dynamic linker binds the
// library's call, does nothing.
extern "C" void FcFini();
extern "C" void FcFini() {}

namespace minateru {

namespace {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kEofRecord = 14;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kMinHeaderSize = 88;
constexpr double kDotsPerInch = 96;
constexpr double kHundredthsMmPerInch = 2540;
// More SVG than this from a file is no picture the preview can use.
constexpr std::size_t kMaxSvgBytes = std::size_t(64) << 20;

[[noreturn]] void Fail()
{
    throw EInvalidGraphic(std::string(Msg::InvalidMetafile));
}

// Every record is a whole number of 32-bit words inside the file, and the chain
// ends with the end-of-file record.
void CheckStructure(const TBytes& b)
{
    if (!EmfHeaderValid(b.Sub(0, b.Size())))
        Fail();
    std::size_t pos = 0;
    for (;;) {
        if (!b.Has(pos, 8))
            Fail();
        const std::uint32_t type = b.U32(pos);
        const std::uint32_t size = b.U32(pos + 4);
        if (size < 8 || size % 4 != 0 || !b.Has(pos, size) || (pos == 0 && size < kMinHeaderSize))
            Fail();
        if (type == kEofRecord)
            return;
        pos += size;
    }
}

// The converter copies the header's description without checking where it lies,
// and with a length of 0 it reads up to a NUL wherever the offset points. An empty
// description loses nothing when its offset is cleared.
void CheckDescription(const TBytes& b, std::string& copy)
{
    const std::uint64_t chars = b.U32(60);
    const std::uint64_t offset = b.U32(64);
    if (chars == 0) {
        std::fill_n(copy.begin() + 64, 4, '\0');
        return;
    }
    if (offset < kMinHeaderSize || offset + chars * 2 > b.U32(4))
        Fail();
}

std::int64_t FrameToPixels(std::int32_t from, std::int32_t to)
{
    return std::llround((double(to) - double(from)) * kDotsPerInch / kHundredthsMmPerInch);
}

// In the child: the converter over-reads on damaged records and shuts fontconfig
// down when it ends, neither of which may reach the program.
std::string ConvertToSvg(std::string& copy, std::string prefix, std::int64_t width, std::int64_t height)
{
    generatorOptions options{};
    options.nameSpace = prefix.data();
    options.verbose = false;
    options.emfplus = false;
    options.svgDelimiter = true;
    options.imgWidth = double(width);
    options.imgHeight = double(height);
    char* out = nullptr;
    std::size_t outLength = 0;
    const int status = emf2svg(copy.data(), copy.size(), &out, &outLength, &options);
    const std::unique_ptr<char, decltype(&std::free)> svg(out, &std::free);
    if (!status || !out)
        Fail();
    return std::string(out, outLength);
}

// In the child: paints the SVG on a transparent ground and sends the pixels.
void RenderSvg(const QByteArray& svg, int width, int height, const TIsolatedWrite& write)
{
    GrantPixelTime(std::uint32_t(width), std::uint32_t(height));
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        Fail();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        Fail();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, double(width), double(height)));
    painter.end();
    if (!WritePixelHeader(write, std::uint32_t(width), std::uint32_t(height), 0))
        Fail();
    const auto* bits = reinterpret_cast<const char*>(image.constBits());
    const std::size_t bytes = std::size_t(image.sizeInBytes());
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    for (std::size_t at = 0; at < bytes; at += kPiece)
        if (!write(std::string_view(bits + at, std::min(kPiece, bytes - at))))
            Fail();
}

}  // namespace

bool EmfHeaderValid(std::string_view head)
{
    const TBytes b(head);
    return b.Has(0, kMinHeaderSize) && b.U32(0) == kHeaderRecord && b.U32(40) == kSignature;
}

QImage ReadEmf(std::string_view data)
{
    const TBytes b(data);
    CheckStructure(b);
    std::int64_t width = FrameToPixels(b.I32(24), b.I32(32));
    std::int64_t height = FrameToPixels(b.I32(28), b.I32(36));
    if (width <= 0 || height <= 0) {
        width = std::int64_t(b.I32(16)) - b.I32(8) + 1;
        height = std::int64_t(b.I32(20)) - b.I32(12) + 1;
    }
    if (!PictureSizeAllowed(width, height))
        Fail();

    std::string copy(data);  // the converter takes its input as non-const
    CheckDescription(b, copy);
    if (!DefuseFaceNames(copy))
        Fail();
    const std::string prefix = TextMarkPrefix();
    std::string svg;
    int convertMs = 0;
    EmptyQtThreadPool();
    const bool converted = RunIsolated(
        [&](const TIsolatedWrite& write) {
            if (!write(ConvertToSvg(copy, prefix, width, height)))
                Fail();
        },
        MetafileChildLimits(),
        [&](std::string_view piece) {
            if (svg.size() + piece.size() > kMaxSvgBytes)
                return false;
            svg.append(piece);
            return true;
        },
        &convertMs);
    if (!converted)
        Fail();

    std::string text;
    if (!TextAsText(svg, prefix, text))
        Fail();
    // A picture the file holds is a data: address; anything else it names stays out.
    QByteArray closed;
    if (!WithoutOutsideReferences(text, closed))
        Fail();
    TPixelReceiver receiver(QImage::Format_ARGB32_Premultiplied);
    EmptyQtThreadPool();
    const bool drawn = RunIsolated(
        [&](const TIsolatedWrite& write) { RenderSvg(closed, int(width), int(height), write); },
        MetafileChildLimits(convertMs), [&receiver](std::string_view piece) { return receiver.Take(piece); });
    if (!drawn || !receiver.Complete())
        Fail();
    return receiver.Image();
}

}  // namespace minateru
