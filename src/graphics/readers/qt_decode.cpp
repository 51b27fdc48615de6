// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding through Qt's image readers, held to the kind's own reader (no guess from
// the content) and to the picture limits.
#include "graphics/readers/qt_decode.h"

#include "graphics/picture/over_black.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/kind_errors.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <string>

namespace minateru {

namespace {
std::string gHiddenQtReader;
}  // namespace

void HideQtReaderForTests(std::string_view format)
{
    gHiddenQtReader = std::string(format);
}

void RequireQtReader(const TQtKind& kind)
{
    if (kind.format == gHiddenQtReader || !QImageReader::supportedImageFormats().contains(kind.format))
        RaiseReaderMissing(kind.name, kind.package);
    // Making a reader of the format loads its plugin.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QImageReader reader(&empty, kind.format);
    (void)reader.canRead();
}

QImage DecodeWithQt(std::string_view data, const TQtKind& kind)
{
    RaiseQtAllocationLimit();
    const QByteArray bytes = QByteArray::fromRawData(data.data(), qsizetype(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        RaiseInvalidKind(kind.name);
    QImageReader reader(&buffer, kind.format);
    // Only the kind's own reader: a file of another kind under its name is damaged.
    reader.setAutoDetectImageFormat(false);
    // The readers that honour an orientation tag leave it to the caller, as the
    // others must.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || !PictureSizeAllowed(size.width(), size.height()))
        RaiseInvalidKind(kind.name);
    QImage image;
    if (!reader.read(&image) || image.isNull() || !PictureSizeAllowed(image.width(), image.height()))
        RaiseInvalidKind(kind.name);
    return OverBlack(std::move(image));
}

}  // namespace minateru
