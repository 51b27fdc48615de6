// SPDX-License-Identifier: GPL-2.0-or-later
// The picture stand-in: the kind table by extension, and the load that keeps the
// old graphic unless the new one loaded whole.
#include "graphics/picture.h"

#include "graphics/bmp_reader.h"
#include "graphics/emf_reader.h"
#include "graphics/icon_reader.h"
#include "graphics/jpeg.h"
#include "graphics/wmf_reader.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/text/mbstring.h"

#include <atomic>

namespace minateru {

namespace {

using TLoader = std::unique_ptr<TGraphic> (*)(std::string data);

// Bitmaps and JPEG pictures of zero bytes are empty pictures; the other kinds have
// no empty form, so their readers refuse zero bytes as damaged.
std::unique_ptr<TGraphic> LoadBitmap(std::string data)
{
    if (data.empty())
        return std::make_unique<TImageGraphic>(QImage());
    return std::make_unique<TImageGraphic>(ReadBmp(data));
}

std::unique_ptr<TGraphic> LoadIcon(std::string data)
{
    return std::make_unique<TImageGraphic>(ReadIcon(data));
}

std::unique_ptr<TGraphic> LoadEnhancedMetafile(std::string data)
{
    return std::make_unique<TImageGraphic>(ReadEmf(data));
}

std::unique_ptr<TGraphic> LoadWindowsMetafile(std::string data)
{
    return std::make_unique<TImageGraphic>(ReadWmf(data));
}

std::unique_ptr<TGraphic> LoadJpeg(std::string data)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromData(std::move(data));
    return jpeg;
}

struct TKind {
    std::string_view extension;
    TLoader load;
};

constexpr TKind kKinds[] = {
    {"bmp", LoadBitmap},           {"ico", LoadIcon},   {"emf", LoadEnhancedMetafile},
    {"wmf", LoadWindowsMetafile}, {"jpeg", LoadJpeg}, {"jpg", LoadJpeg},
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
    static std::atomic<uint64_t> changes{0};
    graphic_ = std::move(graphic);
    generation_ = ++changes;
    if (OnChange)
        OnChange();
}

namespace {

// The loader of an extension, or nullptr for one of no picture kind.
TLoader LoaderOf(std::string_view extension)
{
    for (const TKind& kind : kKinds)
        if (SameText(extension, kind.extension))
            return kind.load;
    return nullptr;
}

TLoader LoaderFor(const std::string& path)
{
    const std::string extension = PictureExtension(path);
    if (const TLoader load = LoaderOf(extension))
        return load;
    throw EInvalidGraphic(FormatText(Msg::UnknownExtension, {extension}));
}

}  // namespace

bool SamePictureKind(std::string_view a, std::string_view b)
{
    const TLoader load = LoaderOf(a);
    return load && load == LoaderOf(b);
}

void TPicture::LoadFromFile(const std::string& path)
{
    const TLoader load = LoaderFor(path);
    std::string data;
    if (!ReadWholeFile(path, data))
        throw EFOpenError(FormatText(Msg::FOpenError, {path}));
    SetGraphic(load(std::move(data)));
}

void TPicture::LoadFromData(const std::string& path, std::string data)
{
    SetGraphic(LoaderFor(path)(std::move(data)));
}

}  // namespace minateru
