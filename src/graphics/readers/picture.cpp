// SPDX-License-Identifier: GPL-2.0-or-later
// The picture stand-in: the kind table by extension, and the load that keeps the
// old graphic unless the new one loaded whole.
#include "graphics/readers/picture.h"

#include "graphics/jpeg/jpeg.h"
#include "graphics/metafile/emf_reader.h"
#include "graphics/metafile/wmf_reader.h"
#include "graphics/picture/picture_file.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/bmp_reader.h"
#include "graphics/readers/gif_reader.h"
#include "graphics/readers/heif_reader.h"
#include "graphics/readers/icon_reader.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/png_reader.h"
#include "graphics/readers/svg_reader.h"
#include "graphics/readers/tiff_reader.h"
#include "graphics/readers/webp_reader.h"
#include "platform/core/errors.h"
#include "platform/text/mbstring.h"

#include <atomic>

namespace minateru {

namespace {

using TLoader = std::unique_ptr<TGraphic> (*)(const TPictureFile& file);

// For the readers that take a file whole: its bytes once its first ones hold the
// kind's header and it is no larger than a picture may be; else the kind's error.
std::string_view WholeFile(const TPictureFile& file, bool (*headerValid)(std::string_view), std::string_view error,
                           std::string& storage)
{
    if (!headerValid(file.Head()) || file.Size() > kMaxPictureFileBytes)
        throw EInvalidGraphic(std::string(error));
    return file.Whole(storage);
}

// Bitmaps and JPEG pictures of zero bytes are empty pictures; the other kinds have
// no empty form, so their readers refuse zero bytes as damaged.
std::unique_ptr<TGraphic> LoadBitmap(const TPictureFile& file)
{
    if (file.Empty())
        return std::make_unique<TImageGraphic>(QImage());
    return std::make_unique<TBmpPicture>(file);
}

std::unique_ptr<TGraphic> LoadIcon(const TPictureFile& file)
{
    std::string storage;
    return std::make_unique<TImageGraphic>(ReadIcon(WholeFile(file, IconHeaderValid, Msg::InvalidIcon, storage)));
}

std::unique_ptr<TGraphic> LoadEnhancedMetafile(const TPictureFile& file)
{
    std::string storage;
    return std::make_unique<TImageGraphic>(ReadEmf(WholeFile(file, EmfHeaderValid, Msg::InvalidMetafile, storage)));
}

std::unique_ptr<TGraphic> LoadWindowsMetafile(const TPictureFile& file)
{
    std::string storage;
    return std::make_unique<TImageGraphic>(ReadWmf(WholeFile(file, WmfHeaderValid, Msg::InvalidMetafile, storage)));
}

std::unique_ptr<TGraphic> LoadJpeg(const TPictureFile& file)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Load(file);
    return jpeg;
}

// The kinds beyond the form's five: each refuses zero bytes as damaged, as icons
// and metafiles do, since none of them has an empty form either.
std::unique_ptr<TGraphic> LoadPng(const TPictureFile& file)
{
    auto png = std::make_unique<TPNGImage>();
    png->Load(file);
    return png;
}

// The kinds read whole from their bytes, each with its header check and its name.
template <QImage (*Read)(std::string_view), bool (*HeaderValid)(std::string_view)>
std::unique_ptr<TGraphic> LoadWhole(const TPictureFile& file, std::string_view kind)
{
    std::string storage;
    return std::make_unique<TImageGraphic>(
        Read(WholeFile(file, HeaderValid, FormatText(KindMsg::Invalid, {kind}), storage)));
}

std::unique_ptr<TGraphic> LoadGif(const TPictureFile& file)
{
    return LoadWhole<ReadGif, GifHeaderValid>(file, "GIF");
}

std::unique_ptr<TGraphic> LoadWebp(const TPictureFile& file)
{
    return LoadWhole<ReadWebp, WebpHeaderValid>(file, "WebP");
}

std::unique_ptr<TGraphic> LoadTiff(const TPictureFile& file)
{
    return LoadWhole<ReadTiff, TiffHeaderValid>(file, "TIFF");
}

// More SVG than this is no wallpaper: the document is filtered and parsed whole.
constexpr std::uint64_t kMaxSvgFileBytes = std::uint64_t(64) << 20;

std::unique_ptr<TGraphic> LoadSvg(const TPictureFile& file)
{
    if (file.Size() > kMaxSvgFileBytes)
        RaiseInvalidKind("SVG");
    std::string storage;
    auto svg = std::make_unique<TSVGImage>();
    svg->Load(WholeFile(file, SVGHeaderValid, FormatText(KindMsg::Invalid, {"SVG"}), storage));
    return svg;
}

template <const std::string_view& Kind>
std::unique_ptr<TGraphic> LoadHeif(const TPictureFile& file)
{
    std::string storage;
    return std::make_unique<TImageGraphic>(
        ReadHeif(WholeFile(file, HeifHeaderValid, FormatText(KindMsg::Invalid, {Kind}), storage), Kind));
}
constexpr std::string_view kHeic = "HEIC", kHeif = "HEIF", kAvif = "AVIF";

struct TKind {
    std::string_view extension;
    TLoader load;
    bool withQtFonts = false;  // its text is drawn by Qt, with the GUI's fonts
};

constexpr TKind kKinds[] = {
    {"bmp", LoadBitmap},         {"ico", LoadIcon},         {"emf", LoadEnhancedMetafile, true},
    {"wmf", LoadWindowsMetafile}, {"jpeg", LoadJpeg},        {"jpg", LoadJpeg},
    {"png", LoadPng},            {"gif", LoadGif},          {"webp", LoadWebp},
    {"tif", LoadTiff},           {"tiff", LoadTiff},        {"svg", LoadSvg, true},
    {"heic", LoadHeif<kHeic>},   {"heif", LoadHeif<kHeif>}, {"avif", LoadHeif<kAvif>},
};

}  // namespace

std::string PictureExtension(std::string_view path)
{
    const std::size_t slash = FindLastOf(path, "/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = FindLastOf(name, ".");
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

int TPicture::Width() const
{
    return graphic_ ? graphic_->Width() : 0;
}

int TPicture::Height() const
{
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    // Unique across pictures, so a new picture at an old one's address differs too.
    static std::atomic<uint64_t> gChanges{0};
    graphic_ = std::move(graphic);
    generation_ = ++gChanges;
    if (OnChange)
        OnChange();
}

namespace {

// The kind of an extension, or nullptr for one of no picture kind.
const TKind* KindOf(std::string_view extension)
{
    for (const TKind& kind : kKinds)
        if (SameText(extension, kind.extension))
            return &kind;
    return nullptr;
}

TLoader LoaderOf(std::string_view extension)
{
    const TKind* kind = KindOf(extension);
    return kind ? kind->load : nullptr;
}

TLoader LoaderFor(const std::string& path)
{
    const std::string extension = PictureExtension(path);
    if (const TLoader load = LoaderOf(extension))
        return load;
    throw EInvalidGraphic(FormatText(Msg::UnknownExtension, {extension}));
}

std::unique_ptr<TGraphic> Loaded(const std::string& path, TLoader load, const TPictureFile& file)
{
    try {
        return load(file);
    } catch (const EReadError&) {
        // As when the file cannot be opened: it could not be read.
        throw EFOpenError(FormatText(Msg::FOpenError, {path}));
    }
}

}  // namespace

bool DrawnWithQtFonts(std::string_view path)
{
    const TKind* kind = KindOf(PictureExtension(path));
    return kind && kind->withQtFonts;
}

std::vector<std::string_view> PictureExtensions()
{
    std::vector<std::string_view> extensions;
    for (const TKind& kind : kKinds)
        extensions.push_back(kind.extension);
    return extensions;
}

bool SamePictureKind(std::string_view a, std::string_view b)
{
    const TLoader load = LoaderOf(a);
    return load && load == LoaderOf(b);
}

void TPicture::LoadFromFile(const std::string& path)
{
    const TLoader load = LoaderFor(path);
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(path))
        throw EFOpenError(FormatText(Msg::FOpenError, {path}));
    SetGraphic(Loaded(path, load, TPictureFile(std::move(file))));
}

void TPicture::LoadFromFile(const std::string& path, std::shared_ptr<const TFileReader> file)
{
    SetGraphic(Loaded(path, LoaderFor(path), TPictureFile(std::move(file))));
}

void TPicture::LoadFromData(const std::string& path, std::string data)
{
    SetGraphic(Loaded(path, LoaderFor(path), TPictureFile(std::move(data))));
}

}  // namespace minateru
