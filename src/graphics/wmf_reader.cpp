// The Windows metafile reader: our own check of the header and the record chain,
// then libwmf's gd device renders the file into a PNG in memory for Qt to read.
#include "graphics/wmf_reader.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
// libwmf's own integer type macros would rewrite the byte reader's methods.
#undef U8
#undef U16
#undef U32

#include "graphics/picture_bytes.h"
#include "graphics/picture_limits.h"
#include "platform/core/errors.h"
#include "platform/process/isolated.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace minateru {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kMetaHeaderSize = 18;
constexpr double kDotsPerInch = 96;
// A metafile that takes libwmf longer than this to draw is taken for a hang.
constexpr int kRenderTimeoutMs = 8000;

[[noreturn]] void Fail()
{
    throw EInvalidGraphic(std::string(Msg::InvalidMetafile));
}

// Every record must lie inside the file and be at least a record header long; the
// chain ends at the end-of-file record (or, tolerated, exactly at the end of data).
// Gives where the metafile header starts and the largest record in 16-bit words.
struct TWmfLayout {
    std::size_t header = 0;
    std::uint32_t maxRecord = 0;
};
TWmfLayout CheckStructure(const TBytes& b)
{
    TWmfLayout layout;
    std::size_t pos = 0;
    if (b.U32(0) == kPlaceableKey) {
        if (!b.Has(0, kPlaceableSize))
            Fail();
        const int width = b.I16(10) - b.I16(6);
        const int height = b.I16(12) - b.I16(8);
        if (b.U16(14) == 0 || width == 0 || height == 0)
            Fail();
        pos = kPlaceableSize;
    }
    layout.header = pos;
    if (!b.Has(pos, kMetaHeaderSize))
        Fail();
    const std::uint16_t type = b.U16(pos);
    if ((type != 1 && type != 2) || b.U16(pos + 2) != kMetaHeaderSize / 2)
        Fail();
    pos += kMetaHeaderSize;
    while (pos < b.Size()) {
        if (!b.Has(pos, 6))
            Fail();
        const std::uint64_t bytes = std::uint64_t(b.U32(pos)) * 2;
        if (bytes < 6 || !b.Has(pos, bytes))
            Fail();
        layout.maxRecord = std::max(layout.maxRecord, b.U32(pos));
        if (b.U16(pos + 4) == 0)
            return layout;
        pos += bytes;
    }
    return layout;
}

void PutU32(std::string& data, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>(value >> (8 * i));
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

// A stream into memory for libwmf's PNG output, freed on every way out.
class TMemoryFile {
public:
    TMemoryFile() : file_(open_memstream(&buffer_, &size_))
    {
        if (!file_)
            throw EOutOfMemory(std::string(Msg::OutOfMemory));
    }
    ~TMemoryFile()
    {
        std::fclose(file_);
        std::free(buffer_);
    }
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    FILE* File() const { return file_; }
    QByteArray Contents()
    {
        std::fflush(file_);
        return QByteArray(buffer_, qsizetype(size_));
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE* file_;
};

// Scans and plays the metafile: the display size, then the PNG that libwmf's gd
// device writes, as width and height (4 bytes each) followed by the PNG.
std::string RenderPng(std::string& copy)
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

    // The device's own image would outlive the handle (libwmf keeps no way to free
    // it), so it writes a PNG into memory instead.
    TMemoryFile png;
    wmf_gd_t* device = WMF_GD_GetData(api.Get());
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        Fail();
    device->type = wmf_gd_png;
    device->file = png.File();
    device->flags |= WMF_GD_OUTPUT_FILE;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    if (wmf_play(api.Get(), 0, &bbox) != wmf_E_None)
        Fail();

    std::string out(8, '\0');
    PutU32(out, 0, width);
    PutU32(out, 4, height);
    const QByteArray bytes = png.Contents();
    out.append(bytes.constData(), std::size_t(bytes.size()));
    return out;
}

}  // namespace

QImage ReadWmf(std::string_view data)
{
    const TBytes b(data);
    const TWmfLayout layout = CheckStructure(b);

    // libwmf reads from a buffer it may not write to, but takes it as non-const.
    std::string copy(data);
    // libwmf allocates the header's largest-record size up front; the header may say
    // anything, so it is given the size the chain really has.
    PutU32(copy, layout.header + 12, layout.maxRecord);

    // libwmf's players crash on some records that pass every check of ours (text
    // under a strongly stretched mapping, for one), so they run in a child process.
    std::string rendered;
    if (!RunIsolated([&copy] { return RenderPng(copy); }, kRenderTimeoutMs, rendered) || rendered.size() < 8)
        Fail();
    const TBytes header(rendered);
    const std::uint32_t width = header.U32(0);
    const std::uint32_t height = header.U32(4);
    QImage image = QImage::fromData(
        QByteArray::fromRawData(rendered.data() + 8, qsizetype(rendered.size() - 8)), "PNG");
    if (!PictureSizeAllowed(width, height) || image.isNull() || image.width() != int(width) ||
        image.height() != int(height))
        Fail();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace minateru
