// SPDX-License-Identifier: GPL-2.0-or-later
// libheif, opened at the first HEIF picture instead of at every start of the
// program: it brings the HEVC and AV1 codecs, whose loading would otherwise be a
// good part of the window's start-up.
#pragma once

#include <libheif/heif.h>

namespace minateru {

// The libheif functions the HEIF reader calls, as libheif declares them.
struct THeifLibrary {
#define MINATERU_HEIF_FUNCTIONS(F)                                                                                     \
    F(heif_init)                                                                                                       \
    F(heif_check_filetype)                                                                                             \
    F(heif_read_main_brand)                                                                                            \
    F(heif_fourcc_to_brand)                                                                                            \
    F(heif_has_compatible_brand)                                                                                       \
    F(heif_have_decoder_for_format)                                                                                    \
    F(heif_context_alloc)                                                                                              \
    F(heif_context_free)                                                                                               \
    F(heif_context_set_maximum_image_size_limit)                                                                       \
    F(heif_context_read_from_memory_without_copy)                                                                      \
    F(heif_context_get_primary_image_handle)                                                                           \
    F(heif_image_handle_release)                                                                                       \
    F(heif_image_handle_get_width)                                                                                     \
    F(heif_image_handle_get_height)                                                                                    \
    F(heif_image_handle_is_premultiplied_alpha)                                                                        \
    F(heif_decode_image)                                                                                               \
    F(heif_image_release)                                                                                              \
    F(heif_image_get_plane_readonly)                                                                                   \
    F(heif_image_get_width)                                                                                            \
    F(heif_image_get_height)
#define MINATERU_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
    MINATERU_HEIF_FUNCTIONS(MINATERU_HEIF_MEMBER)
#undef MINATERU_HEIF_MEMBER
};

// The library, opened and initialised at the first call; null when it or one of
// its functions cannot be found.
const THeifLibrary* HeifLibrary();

}  // namespace minateru
