// SPDX-License-Identifier: GPL-2.0-or-later
// The HEIF reader: the brands tell the codec, which must be there; libheif reads
// the file and decodes the primary image in a child, which sends its rows.
#include "graphics/readers/heif_reader.h"

#include "graphics/picture/over_black.h"
#include "graphics/picture/picture_limits.h"
#include "graphics/readers/decoder_child.h"
#include "graphics/readers/heif_library.h"
#include "graphics/readers/kind_errors.h"

#include <memory>

namespace minateru {

namespace {

// libheif itself, and its codecs as Debian packages them where they are plugins of
// their own.
constexpr std::string_view kHeifPackage = "libheif1";
constexpr std::string_view kHevcPackage = "libheif-plugin-libde265";
constexpr std::string_view kAv1Package = "libheif-plugin-dav1d";

// The main brand alone is not enough: a file with the main brand "mif1" that lists "avif" as
// compatible counts as AV1 too. The last call gives a negative number on malformed input, so
// comparing with 1 keeps an error from passing as a match. ReadHeif takes whatever is not AV1 here
// for HEVC.
bool IsAv1(const THeifLibrary& heif, std::string_view head)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.data());
    const int length = int(head.size());
    const heif_brand2 main = heif.heif_read_main_brand(bytes, length);
    return main == heif.heif_fourcc_to_brand("avif") || main == heif.heif_fourcc_to_brand("avis") ||
           heif.heif_has_compatible_brand(bytes, length, "avif") == 1;
}

// In the child: decodes and sends the primary image, or throws.
void DecodePrimary(const THeifLibrary& heif, std::string_view data, std::string_view kind, const TIsolatedWrite& write)
{
    const auto fail = [kind] { RaiseInvalidKind(kind); };
    // The three owners are released in reverse order: image, handle, then context. Each deleter is
    // a pointer from the loaded library's table.
    const std::unique_ptr<heif_context, decltype(heif.heif_context_free)> context(heif.heif_context_alloc(),
                                                                                  heif.heif_context_free);
    if (!context)
        fail();
    heif.heif_context_set_maximum_image_size_limit(context.get(), int(kMaxPictureSide));
    // The context reads straight from data, which has to outlive it.
    if (heif.heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code !=
        heif_error_Ok)
        fail();
    heif_image_handle* rawHandle = nullptr;
    if (heif.heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        fail();
    const std::unique_ptr<heif_image_handle, decltype(heif.heif_image_handle_release)> handle(
        rawHandle, heif.heif_image_handle_release);
    const int width = heif.heif_image_handle_get_width(handle.get());
    const int height = heif.heif_image_handle_get_height(handle.get());
    // Checked between parsing and decoding, so an oversized picture costs no pixel memory, and the
    // decode time is granted on an accepted size.
    if (!PictureSizeAllowed(width, height))
        fail();
    GrantDecodeTime(width, height);
    const bool premultiplied = heif.heif_image_handle_is_premultiplied_alpha(handle.get());
    heif_image* rawImage = nullptr;
    if (heif.heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        fail();
    const std::unique_ptr<heif_image, decltype(heif.heif_image_release)> image(rawImage, heif.heif_image_release);
    int stride = 0;
    const std::uint8_t* plane = heif.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The row loop below trusts width and height from the handle; a smaller decoded plane would
    // make it read past the end.
    if (!plane || heif.heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
        heif.heif_image_get_height(image.get(), heif_channel_interleaved) != height)
        fail();
    const bool sent = SendRows(write, width, height, [&](int y, std::uint32_t* out) {
        // Rows are stride bytes apart, which may be more than 4 * width. The cast keeps the
        // product out of int: row 20000 at a stride of 120000 starts at 2400000000.
        const std::uint8_t* p = plane + std::ptrdiff_t(y) * stride;
        // Premultiplied colour is already what black behind it would give, so alpha is just
        // dropped; blending again would darken it twice. White at alpha 128 is stored as 128 when
        // premultiplied, but as 255 when straight.
        for (int x = 0; x < width; ++x, p += 4)
            out[x] = premultiplied ? qRgb(p[0], p[1], p[2]) : OverBlack(qRgba(p[0], p[1], p[2], p[3]));
    });
    if (!sent)
        fail();
}

}  // namespace

bool HeifHeaderValid(std::string_view head)
{
    // Twelve bytes hold the box size, the type "ftyp" and the main brand.
    if (head.size() < 12 || head.substr(4, 4) != "ftyp")
        return false;
    // Without libheif the file is taken for what it says it is; reading it then
    // names the missing package.
    const THeifLibrary* heif = HeifLibrary();
    // Only a definite no refuses the file; an unsupported or uncertain type passes and is settled
    // when it is read.
    return !heif || heif->heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.data()), int(head.size())) !=
                        heif_filetype_no;
}

QImage ReadHeif(std::string_view data, std::string_view kind)
{
    if (!HeifHeaderValid(data))
        RaiseInvalidKind(kind);
    const THeifLibrary* heif = HeifLibrary();
    if (!heif)
        RaiseReaderMissing(kind, kHeifPackage);
    const bool av1 = IsAv1(*heif, data.substr(0, 4096));
    // Asked before the child starts, so a missing codec is reported with its package and not as an
    // invalid picture.
    if (!heif->heif_have_decoder_for_format(av1 ? heif_compression_AV1 : heif_compression_HEVC))
        RaiseReaderMissing(kind, av1 ? kAv1Package : kHevcPackage);
    QImage image = DecodeIsolated([&](const TIsolatedWrite& write) { DecodePrimary(*heif, data, kind, write); });
    if (image.isNull())
        RaiseInvalidKind(kind);
    return image;
}

}  // namespace minateru
