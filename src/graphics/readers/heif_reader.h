// SPDX-License-Identifier: GPL-2.0-or-later
// The HEIF reader: the primary image of a HEIC, HEIF or AVIF file, through libheif.
#pragma once

#include <QImage>
#include <string_view>

namespace minateru {

// The file's primary image as libheif makes it, turned and mirrored as its
// transformations say, its transparent pixels over black, as Format_RGB32. libheif
// and its codecs run in a child under limits, and the image's size is held to the
// picture limits before it is decoded. kind names the picture in the messages
// ("HEIF", "AVIF"): any failure raises EInvalidGraphic ("%s イメージは有効では
// ありません"), a codec libheif lacks EReaderMissing.
QImage ReadHeif(std::string_view data, std::string_view kind);

// True when the file's first bytes hold a file-type box of a HEIF brand.
bool HeifHeaderValid(std::string_view head);

}  // namespace minateru
