// SPDX-License-Identifier: GPL-2.0-or-later
// The kinds Qt's image readers decode (GIF in Qt itself, WebP and TIFF in Qt's image
// format plugins): whether the reader is there, and the first image it gives.
#pragma once

#include <QImage>

#include <string_view>

namespace minateru {

// Qt's name of the reader, the kind's name in messages, and the Debian package that
// brings the reader.
struct TQtKind {
    const char* format;
    std::string_view name;
    std::string_view package;
};

inline constexpr TQtKind kGifKind{"gif", "GIF", "libqt6gui6"};
inline constexpr TQtKind kWebpKind{"webp", "WebP", "qt6-image-formats-plugins"};
inline constexpr TQtKind kTiffKind{"tiff", "TIFF", "qt6-image-formats-plugins"};

// Raises EReaderMissing, naming the package, when Qt has no reader of the kind;
// otherwise loads the reader, so that a child forked afterwards finds it loaded.
void RequireQtReader(const TQtKind& kind);

// The first image (frame, page) of data as the kind's reader decodes it, in the
// stored orientation, its transparent pixels over black, as Format_RGB32. Refused
// with the kind's EInvalidGraphic when the reader's size is beyond the picture
// limits (before it decodes) or it cannot read the data.
QImage DecodeWithQt(std::string_view data, const TQtKind& kind);

// Tests: the kind's reader taken as not installed while format names it; empty
// for none.
void HideQtReaderForTests(std::string_view format);

}  // namespace minateru
