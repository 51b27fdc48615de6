// SPDX-License-Identifier: GPL-2.0-or-later
// The errors of the picture kinds beyond the form's five: a damaged picture, and a
// reader that is not installed, which names the package that brings it.
#pragma once

#include "platform/core/errors.h"

#include <string>
#include <string_view>

namespace minateru {

// A kind the program knows whose reader is missing on this system. It is no damaged
// file, so the window says what to install instead of calling the file invalid.
class EReaderMissing : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};

namespace KindMsg {
// %s: the kind's name ("PNG", "WebP"...).
inline constexpr std::string_view Invalid = "%s イメージは有効ではありません";
// %s: the kind's name, then the Debian package.
inline constexpr std::string_view ReaderMissing = "%s 画像を読み込むには、パッケージ %s が必要です";
}  // namespace KindMsg

[[noreturn]] inline void RaiseInvalidKind(std::string_view kind)
{
    throw EInvalidGraphic(FormatText(KindMsg::Invalid, {kind}));
}

[[noreturn]] inline void RaiseReaderMissing(std::string_view kind, std::string_view package)
{
    throw EReaderMissing(FormatText(KindMsg::ReaderMissing, {kind, package}));
}

}  // namespace minateru
