// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG filter: a stream copy that leaves out every element naming an outside
// resource, since QSvgRenderer loads <image> files by path and has no switch to stop it.
#include "graphics/metafile/svg_references.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace minateru {

namespace {
bool RefersOutside(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != QLatin1String("href"))
            continue;
        const QStringView value = a.value().trimmed();
        if (!value.startsWith(u'#') && !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
}  // namespace

bool WithoutOutsideReferences(std::string_view svg, QByteArray& out)
{
    QXmlStreamReader reader(QByteArray::fromRawData(svg.data(), qsizetype(svg.size())));
    out.clear();
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            continue;
        if (token == QXmlStreamReader::StartElement && RefersOutside(reader.attributes())) {
            reader.skipCurrentElement();
            continue;
        }
        writer.writeCurrentToken(reader);
    }
    return !reader.hasError();
}

}  // namespace minateru
