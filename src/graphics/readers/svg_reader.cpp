// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG picture: the root element's size and view box read here, the drawing done
// by QSvgRenderer in a child at each size asked for.
#include "graphics/readers/svg_reader.h"

#include "graphics/display/display.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/decoder_child.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/metafile/svg_references.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace minateru {

namespace {

// Turns an SVG document into pixels at whatever size is asked. Load drops the references that lead
// outside, reads a layout from the root element and makes a trial drawing; only a document that
// passes all three replaces the one held. The stripped bytes and the layout are then the shared
// input of later drawings. FullImage and PreviewImage go through DrawnAt and DrawIsolated to Draw,
// which runs in the child and sends its pixels back. Each of the two keeps its last result until
// the next Load.
constexpr std::string_view kKind = "SVG";
// The small drawing a load makes to know the document draws at all.
constexpr int kTrialSide = 64;

[[noreturn]] void Fail()
{
    RaiseInvalidKind(kKind);
}

// A number at the start of text, as SVG writes them; its length in pos.
std::optional<double> Number(QStringView text, qsizetype& pos)
{
    const qsizetype start = pos;
    const auto digits = [&] {
        const qsizetype from = pos;
        while (pos < text.size() && text[pos].isDigit())
            ++pos;
        return pos > from;
    };
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    bool any = digits();
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        // digits() stands first so that it runs even when whole digits were found; the other way
        // round, the ".5" of "12.5" would be left unread.
        any = digits() || any;
    }
    if (!any) {
        pos = start;
        return std::nullopt;
    }
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        // An "e" with no digits after it belongs to the unit, so pos goes back to it: "2em" gives
        // 2 and leaves "em" for Length.
        const qsizetype mark = pos++;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
            ++pos;
        if (!digits())
            pos = mark;
    }
    bool ok = false;
    const double value = text.mid(start, pos - start).toDouble(&ok);
    // A number too large for a double, such as 1e999, counts as none, with pos back at its start.
    if (!ok || !std::isfinite(value)) {
        pos = start;
        return std::nullopt;
    }
    return value;
}

// A length in CSS pixels; none for a percentage, an unknown unit or no number.
std::optional<double> Length(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const std::optional<double> value = Number(text, pos);
    if (!value)
        return std::nullopt;
    const QStringView unit = text.mid(pos).trimmed();
    struct TUnit {
        const char* name;
        double pixels;
    };
    // The empty name matches a bare number, taken as pixels. "72pt" gives 72 × 96 / 72 = 96. The
    // sizes for em and ex are fixed, as no font is looked at here.
    static constexpr TUnit kUnits[] = {{"", 1},           {"px", 1},  {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4},
                                       {"cm", 96 / 2.54}, {"in", 96}, {"em", 16},        {"ex", 8}};
    for (const TUnit& u : kUnits)
        if (unit.compare(QLatin1String(u.name), Qt::CaseInsensitive) == 0)
            return *value * u.pixels;
    return std::nullopt;
}

std::optional<QRectF> ViewBox(QStringView text)
{
    double v[4];
    qsizetype pos = 0;
    for (double& value : v) {
        // Blanks and commas separate alike, in any mix, so "0 0 100 50" and "0,0,100,50" read the
        // same. Text after the fourth number is ignored.
        while (pos < text.size() && (text[pos].isSpace() || text[pos] == u','))
            ++pos;
        const std::optional<double> number = Number(text, pos);
        if (!number)
            return std::nullopt;
        value = *number;
    }
    // A view box without area draws nothing; taken as none.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRectF(v[0], v[1], v[2], v[3]);
}

TSVGAspect Aspect(QStringView text)
{
    TSVGAspect aspect;
    for (const QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"none") {
            aspect.none = true;
        } else if (word == u"slice") {
            aspect.slice = true;
        } else if (word.size() == 8 && word.startsWith(u'x')) {
            // "xMinYMax" has "Min" at 1 and "Max" at 5, giving 0 and 2; any other three letters
            // give 1, the middle. "meet" matches no branch and leaves slice false, which means the
            // same.
            const auto align = [](QStringView a) { return a == u"Min" ? 0 : a == u"Max" ? 2 : 1; };
            aspect.alignX = align(word.mid(1, 3));
            aspect.alignY = align(word.mid(5, 3));
        }
    }
    return aspect;
}

// In the child: the document drawn over black at width × height.
QImage Draw(const QByteArray& svg, const TSVGLayout& layout, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        Fail();
    // The box is set even when the document has none of its own, so that render() maps the same
    // rectangle that ViewBoxPlacement worked with.
    renderer.setViewBox(layout.viewBox);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        Fail();
    // A new QImage's pixels are uninitialised, and the drawing need not cover them all.
    image.fill(Qt::black);
    QPainter painter(&image);
    const QRectF placed = ViewBoxPlacement(layout);
    // The placement is in the layout's pixels and is scaled on each axis to the size asked: a 200
    // × 100 layout drawn at 100 × 50 halves both. A size of other proportions stretches the
    // drawing.
    const double sx = double(width) / layout.width, sy = double(height) / layout.height;
    renderer.render(&painter, QRectF(placed.x() * sx, placed.y() * sy, placed.width() * sx, placed.height() * sy));
    painter.end();
    return image;
}

QImage DrawIsolated(const QByteArray& svg, const TSVGLayout& layout, int width, int height)
{
    // Checked before the child is started, as previews come here with sizes that Load has not
    // seen.
    if (!PictureSizeAllowed(width, height))
        Fail();
    QImage image = DecodeIsolated([&](const TIsolatedWrite& write) {
        GrantDecodeTime(width, height);
        if (!SendImage(write, Draw(svg, layout, width, height)))
            Fail();
    });
    if (image.isNull())
        Fail();
    return image;
}

}  // namespace

bool ReadSVGLayout(std::string_view svg, int screenWidth, int screenHeight, TSVGLayout& layout)
{
    QXmlStreamReader reader(QByteArray::fromRawData(svg.data(), qsizetype(svg.size())));
    // Passes over the XML declaration, comments and document type. It also stops at a parse error
    // or the end, which the token check below turns into false.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement || reader.name() != u"svg")
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    std::optional<double> width = Length(attributes.value(QLatin1String("width")));
    std::optional<double> height = Length(attributes.value(QLatin1String("height")));
    // ViewBox gives none for a box without area, so neither division below is by zero. With width
    // 200 and a box of 100 × 50, the height becomes 200 × 50 / 100 = 100.
    const std::optional<QRectF> viewBox = ViewBox(attributes.value(QLatin1String("viewBox")));
    // One side and the view box's proportion give the other, as a browser sizes it.
    if (viewBox && width && !height)
        height = *width * viewBox->height() / viewBox->width();
    if (viewBox && height && !width)
        width = *height * viewBox->width() / viewBox->height();
    // The upper bound keeps the rounded value within an int. Negative, huge or tiny lengths (0.4,
    // say) become 0 and do not fall back to the screen's side, which is only for a length that
    // could not be had.
    const auto pixels = [](double v) { return v > 0 && v < 1e9 ? int(std::lround(v)) : 0; };
    layout.width = width ? pixels(*width) : screenWidth;
    layout.height = height ? pixels(*height) : screenHeight;
    layout.viewBox = viewBox ? *viewBox : QRectF(0, 0, layout.width, layout.height);
    layout.aspect = Aspect(attributes.value(QLatin1String("preserveAspectRatio")));
    return true;
}

QRectF ViewBoxPlacement(const TSVGLayout& layout)
{
    const double w = layout.width, h = layout.height;
    const QRectF& box = layout.viewBox;
    if (layout.aspect.none || box.width() <= 0 || box.height() <= 0)
        return QRectF(0, 0, w, h);
    const double sx = w / box.width(), sy = h / box.height();
    // The smaller scale shows the whole box, the larger fills the picture. A 100 × 50 box in 200 ×
    // 200 has scales 2 and 4: meet gives 200 × 100, centred at y = 50; slice gives 400 × 200 at x
    // = -100, cut at both sides.
    const double s = layout.aspect.slice ? std::max(sx, sy) : std::min(sx, sy);
    const double pw = box.width() * s, ph = box.height() * s;
    return QRectF((w - pw) * layout.aspect.alignX / 2, (h - ph) * layout.aspect.alignY / 2, pw, ph);
}

bool SVGHeaderValid(std::string_view head)
{
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    // Only the first character is judged, so other XML or HTML passes as well; ReadSVGLayout is
    // what asks for an <svg> root. An empty or blank head is refused.
    return first != std::string_view::npos && head[first] == '<';
}

void TSVGImage::Load(std::string_view data)
{
    QByteArray svg;
    TSVGLayout layout;
    // The order matters: the first call fills svg, the second reads it into layout, and the size
    // check needs that layout.
    if (!WithoutOutsideReferences(data, svg) ||
        !ReadSVGLayout(std::string_view(svg.constData(), std::size_t(svg.size())), ScreenWidth(), ScreenHeight(),
                       layout) ||
        !PictureSizeAllowed(layout.width, layout.height))
        Fail();
    // Never enlarges: 256 × 128 is tried at 64 × 32. A thin 4096 × 16 would come to 64 × 0, hence
    // the least side of 1.
    const double scale = std::min(1.0, double(kTrialSide) / std::max(layout.width, layout.height));
    (void)DrawIsolated(svg, layout, std::max(1, int(layout.width * scale)), std::max(1, int(layout.height * scale)));
    // Nothing is stored until every step that can raise is past, so a failed load leaves the
    // former picture whole. The kept images are dropped with the document they were drawn from.
    svg_ = std::move(svg);
    layout_ = layout;
    full_ = QImage();
    preview_ = QImage();
}

const QImage& TSVGImage::FullImage() const
{
    // If the drawing raises, full_ stays null and the next call tries again.
    if (full_.isNull() && !Empty())
        full_ = DrawnAt(layout_.width, layout_.height);
    return full_;
}

QImage TSVGImage::PreviewImage(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return FullImage();
    // A null preview_ measures 0 × 0 and so never matches a positive size, which makes the first
    // call draw.
    if (preview_.width() != width || preview_.height() != height)
        preview_ = DrawnAt(width, height);
    return preview_;
}

QImage TSVGImage::DrawnAt(int width, int height) const
{
    return DrawIsolated(svg_, layout_, width, height);
}

}  // namespace minateru
