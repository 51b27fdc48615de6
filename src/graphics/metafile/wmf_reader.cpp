// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows metafile reader: our own check of the header and the record chain,
// then libwmf's gd device draws the file in a child process, which sends the pixels
// back row by row.
#include "graphics/metafile/wmf_reader.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
// libwmf's own integer type macros would rewrite the byte reader's methods.
#undef U8
#undef U16
#undef U32

#include "graphics/metafile/metafile_child.h"
#include "graphics/picture/picture_bytes.h"
#include "graphics/picture/picture_limits.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace minateru {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;
constexpr double kDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetMapMode = 0x0103;
// The reply's flag for a picture drawn without its text.
constexpr std::uint32_t kTextLeftOut = 1;

[[noreturn]] void Fail()
{
    throw EInvalidGraphic(std::string(Msg::InvalidMetafile));
}

// What the record walk learns: where the metafile header starts, the largest record
// in 16-bit words, and the frame that the drawing is placed in.
struct TWmfLayout {
    std::size_t header = 0;
    std::uint32_t maxRecord = 0;
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0, unitsPerInch = 0;  // the placeable header's frame
    bool windowOrgSet = false, windowExtSet = false, mapModeSet = false;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;  // the first window the file sets
};

// The placeable header, when there is one, and the metafile header; false when
// either is malformed.
bool ReadHeaders(const TBytes& b, TWmfLayout& layout)
{
    std::size_t pos = 0;
    if (b.U32(0) == kPlaceableKey) {
        if (!b.Has(0, kPlaceableSize))
            return false;
        layout.placeable = true;
        layout.left = b.I16(6);
        layout.top = b.I16(8);
        layout.right = b.I16(10);
        layout.bottom = b.I16(12);
        layout.unitsPerInch = b.U16(14);
        if (layout.unitsPerInch == 0 || layout.right == layout.left || layout.bottom == layout.top)
            return false;
        pos = kPlaceableSize;
    }
    layout.header = pos;
    if (!b.Has(pos, kMetaHeaderSize))
        return false;
    const std::uint16_t type = b.U16(pos);
    return (type == 1 || type == 2) && b.U16(pos + 2) == kMetaHeaderSize / 2;
}

// Every record must lie inside the file and be at least a record header long; the
// chain ends at the end-of-file record (or, tolerated, exactly at the end of data).
TWmfLayout CheckStructure(const TBytes& b)
{
    TWmfLayout layout;
    if (!ReadHeaders(b, layout))
        Fail();
    std::size_t pos = layout.header + kMetaHeaderSize;
    while (pos < b.Size()) {
        if (!b.Has(pos, 6))
            Fail();
        const std::uint64_t bytes = std::uint64_t(b.U32(pos)) * 2;
        if (bytes < 6 || !b.Has(pos, bytes))
            Fail();
        layout.maxRecord = std::max(layout.maxRecord, b.U32(pos));
        const std::uint16_t function = b.U16(pos + 4);
        if (function == 0)
            return layout;
        // The parameters of both window records come y first.
        if (function == kSetWindowOrg && bytes >= 10 && !layout.windowOrgSet) {
            layout.windowOrgSet = true;
            layout.windowY = b.I16(pos + 6);
            layout.windowX = b.I16(pos + 8);
        } else if (function == kSetWindowExt && bytes >= 10 && !layout.windowExtSet) {
            layout.windowExtSet = true;
            layout.windowHeight = b.I16(pos + 6);
            layout.windowWidth = b.I16(pos + 8);
        } else if (function == kSetMapMode) {
            layout.mapModeSet = true;
        }
        pos += bytes;
    }
    return layout;
}

// The placeable header's frame in libwmf's device units (points from the window
// origin), as libwmf maps a placeable file that keeps its default mapping mode: the
// window the file sets, or else the header's own rectangle, fills the picture.
bool HeaderFrame(const TWmfLayout& layout, wmfD_Rect& frame)
{
    if (!layout.placeable || layout.mapModeSet)
        return false;
    const double scale = kPointsPerInch / layout.unitsPerInch;
    double x1, y1, x2, y2;
    if (layout.windowExtSet && layout.windowWidth != 0 && layout.windowHeight != 0) {
        x1 = y1 = 0;
        x2 = std::abs(layout.windowWidth) * scale;
        y2 = std::abs(layout.windowHeight) * scale;
    } else {
        x1 = (layout.left - layout.windowX) * scale;
        x2 = (layout.right - layout.windowX) * scale;
        y1 = (layout.top - layout.windowY) * scale;
        y2 = (layout.bottom - layout.windowY) * scale;
    }
    frame.TL.x = float(std::min(x1, x2));
    frame.BR.x = float(std::max(x1, x2));
    frame.TL.y = float(std::min(y1, y2));
    frame.BR.y = float(std::max(y1, y2));
    return true;
}

// What the child replaces in libwmf's tables. Each child draws one file, so the
// originals are kept in plain statics.
wmfMap gMapFont = nullptr;
wmfStringWidth gStringWidth = nullptr;
void (*gDrawText)(wmfAPI*, wmfDrawText_t*) = nullptr;
void (*gDrawEllipse)(wmfAPI*, wmfDrawArc_t*) = nullptr;
void (*gDrawPolygon)(wmfAPI*, wmfPolyLine_t*) = nullptr;
bool gTextLeftOut = false;

// libwmf fails the whole file when it finds no font file at all (a system without
// its fonts): the font is then left unset, and text is left out instead.
void MapFont(wmfAPI* api, wmfFont* font)
{
    if (!gTextLeftOut) {
        gMapFont(api, font);
        if (api->err == wmf_E_None)
            return;
        api->err = wmf_E_None;
        gTextLeftOut = true;
    }
}

float StringWidth(wmfAPI* api, wmfFont* font, char* text)
{
    // Half an em a character: only the scan's extent of text that is not drawn.
    return gTextLeftOut ? float(std::strlen(text)) / 2 : gStringWidth(api, font, text);
}

void DrawText(wmfAPI* api, wmfDrawText_t* text)
{
    if (!gTextLeftOut)
        gDrawText(api, text);
}

// libwmf's gd device fills an ellipse as a chord from 0 to 360 degrees, which
// fills nothing: the inside is filled as a polygon, then the outline drawn.
void DrawEllipse(wmfAPI* api, wmfDrawArc_t* arc)
{
    wmfDC* dc = arc->dc;
    if (dc->brush->lbStyle != BS_NULL) {
        constexpr int kPoints = 256;
        std::vector<wmfD_Coord> points(kPoints);
        const double cx = (double(arc->TL.x) + arc->BR.x) / 2;
        const double cy = (double(arc->TL.y) + arc->BR.y) / 2;
        const double rx = (double(arc->BR.x) - arc->TL.x) / 2;
        const double ry = (double(arc->BR.y) - arc->TL.y) / 2;
        for (int i = 0; i < kPoints; ++i) {
            const double a = 2 * M_PI * (i + 0.5) / kPoints;  // no corner on an extreme, where gd fills one pixel more
            points[i].x = float(cx + rx * std::cos(a));
            points[i].y = float(cy + ry * std::sin(a));
        }
        const auto pen = dc->pen->lopnStyle;
        dc->pen->lopnStyle = std::remove_const_t<decltype(pen)>((pen & ~PS_STYLE_MASK) | PS_NULL);
        wmfPolyLine_t polygon{};
        polygon.dc = dc;
        polygon.pt = points.data();
        polygon.count = kPoints;
        gDrawPolygon(api, &polygon);
        dc->pen->lopnStyle = pen;
    }
    const auto brush = dc->brush->lbStyle;
    dc->brush->lbStyle = BS_NULL;
    gDrawEllipse(api, arc);
    dc->brush->lbStyle = brush;
}

// libwmf's handle, released on every way out.
class TWmfApi {
public:
    TWmfApi()
    {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR |
                                    WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
            if (api_)
                wmf_api_destroy(api_);
            api_ = nullptr;
            Fail();
        }
        auto* fonts = static_cast<wmfFontData*>(api_->font_data);
        gMapFont = fonts->map;
        gStringWidth = fonts->stringwidth;
        fonts->map = MapFont;
        fonts->stringwidth = StringWidth;
        auto* device = static_cast<wmfFunctionReference*>(api_->function_reference);
        gDrawText = device->draw_text;
        gDrawEllipse = device->draw_ellipse;
        gDrawPolygon = device->draw_polygon;
        device->draw_text = DrawText;
        device->draw_ellipse = DrawEllipse;
    }
    ~TWmfApi()
    {
        if (opened_)
            wmf_mem_close(api_);
        wmf_api_destroy(api_);
    }
    TWmfApi(const TWmfApi&) = delete;
    TWmfApi& operator=(const TWmfApi&) = delete;

    wmfAPI* Get() const { return api_; }
    void Open(std::string& data)
    {
        if (wmf_mem_open(api_, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) != wmf_E_None)
            Fail();
        opened_ = true;
    }

private:
    wmfAPI* api_ = nullptr;
    bool opened_ = false;
};

// In the child: scans and plays the metafile into a gd image, then writes the reply
// header and the rows as Format_RGB32 pixels. The device's image outlives the handle
// (libwmf has no way to free it); the child's end frees it.
void RenderPixels(std::string& copy, const TWmfLayout& layout, const TIsolatedWrite& write)
{
    TWmfApi api;
    api.Open(copy);
    wmfD_Rect bbox{};
    if (wmf_scan(api.Get(), 0, &bbox) != wmf_E_None)
        Fail();
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(api.Get(), &width, &height, kDotsPerInch, kDotsPerInch) != wmf_E_None ||
        !PictureSizeAllowed(width, height))
        Fail();
    GrantPixelTime(width, height);

    wmf_gd_t* device = WMF_GD_GetData(api.Get());
    device->type = wmf_gd_image;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    HeaderFrame(layout, device->bbox);
    if (wmf_play(api.Get(), 0, &bbox) != wmf_E_None || !device->gd_image)
        Fail();
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        Fail();

    if (!WritePixelHeader(write, width, height, gTextLeftOut ? kTextLeftOut : 0))
        Fail();
    // gd keeps 0xAARRGGBB with 0 for opaque; the picture is drawn on white, opaque.
    std::vector<std::uint32_t> row(width);
    for (unsigned int y = 0; y < height; ++y) {
        const int* src = pixels + std::size_t(y) * width;
        for (unsigned int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (std::uint32_t(src[x]) & 0x00FFFFFFu);
        if (!write(std::string_view(reinterpret_cast<const char*>(row.data()), row.size() * 4)))
            Fail();
    }
}

// Said once a run: without fonts the pictures are still right but for their text.
void ReportTextLeftOut()
{
    static std::atomic<bool> gTextLeftOutSaid{false};
    if (!gTextLeftOutSaid.exchange(true))
        std::fputs("minateru: libwmf finds no fonts (package fonts-urw-base35); "
                   "text in Windows metafiles is left out\n",
                   stderr);
}

}  // namespace

bool WmfHeaderValid(std::string_view head)
{
    TWmfLayout layout;
    return ReadHeaders(TBytes(head), layout);
}

QImage ReadWmf(std::string_view data)
{
    const TBytes b(data);
    const TWmfLayout layout = CheckStructure(b);

    // libwmf reads from a buffer it may not write to, but takes it as non-const.
    std::string copy(data);
    // libwmf allocates the header's largest-record size up front; the header may say
    // anything, so it is given the size the chain really has.
    PutU32(copy.data() + layout.header + 12, layout.maxRecord);

    // libwmf's players crash on some records that pass every check of ours (text
    // under a strongly stretched mapping, for one), and some small files make them
    // draw for seconds or allocate gigabytes, so they run in a child with limits.
    TPixelReceiver receiver(QImage::Format_RGB32);
    const bool done = RunIsolated(
        [&copy, &layout](const TIsolatedWrite& write) { RenderPixels(copy, layout, write); },
        MetafileChildLimits(), [&receiver](std::string_view piece) { return receiver.Take(piece); });
    if (!done || !receiver.Complete())
        Fail();
    if (receiver.Flags() & kTextLeftOut)
        ReportTextLeftOut();
    return receiver.Image();
}

}  // namespace minateru
