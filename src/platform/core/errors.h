// SPDX-License-Identifier: GPL-2.0-or-later
// The platform's error classes. Each carries the platform's own Japanese message
// as 8-bit text in the system code page; the error box shows it unchanged.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace minateru {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

#define MINATERU_ERROR_CLASS(Name)                                                        \
    class Name : public Exception {                                                       \
    public:                                                                               \
        using Exception::Exception;                                                       \
    }

MINATERU_ERROR_CLASS(EDivByZero);          // integer division by zero
MINATERU_ERROR_CLASS(EZeroDivide);         // floating-point division by zero
MINATERU_ERROR_CLASS(EFCreateError);       // a file cannot be created
MINATERU_ERROR_CLASS(EFOpenError);         // a file cannot be opened
MINATERU_ERROR_CLASS(EReadError);          // a stream read failed
MINATERU_ERROR_CLASS(EWriteError);         // a stream write failed
MINATERU_ERROR_CLASS(EJPEG);               // the JPEG decoder's fatal error
MINATERU_ERROR_CLASS(ERegistryException);  // registry access
MINATERU_ERROR_CLASS(EIniFileException);   // settings file access
MINATERU_ERROR_CLASS(EInvalidOperation);   // an operation not allowed in this state
MINATERU_ERROR_CLASS(EInvalidGraphic);     // a picture that cannot be read
MINATERU_ERROR_CLASS(EOutOfMemory);        // memory that cannot be had

#undef MINATERU_ERROR_CLASS

// The text an error shows: its message, or for a failed allocation anywhere the
// platform's out-of-memory message, which the C++ library does not give.
std::string ErrorText(const std::exception& error);

// "%s" in pattern replaced by each argument in turn, "%d" by a number, "%%" by "%".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string FormatInt(std::string_view pattern, long long value);

// The messages, as the platform words them.
namespace Msg {
inline constexpr std::string_view DivByZero = "ゼロによる除算";
inline constexpr std::string_view ZeroDivide = "0 による浮動小数点数除算";
inline constexpr std::string_view FCreateError = "ファイル %s を作成できません";
inline constexpr std::string_view FOpenError = "ファイル %s を開けません";
inline constexpr std::string_view ReadError = "ストリームの読み込みエラー";
inline constexpr std::string_view WriteError = "ストリームへの書き込みエラー";
inline constexpr std::string_view JPEGError = "JPEG エラー #%d";
inline constexpr std::string_view RegGetFailed = "'%s' の取得に失敗しました";
inline constexpr std::string_view RegSetFailed = "'%s' の設定に失敗しました";
inline constexpr std::string_view RegInvalidType = "'%s' のデータ型が不正です";
inline constexpr std::string_view IniWriteError = "%s に書き込めません";
inline constexpr std::string_view InvalidFileName = "不正なファイル名 - %s";
inline constexpr std::string_view UnknownExtension = "拡張子 .%s の画像形式は処理できません";
inline constexpr std::string_view InvalidBitmap = "ビットマップ イメージは有効ではありません";
inline constexpr std::string_view InvalidIcon = "アイコン イメージは有効ではありません";
inline constexpr std::string_view InvalidMetafile = "メタファイルは有効ではありません";
inline constexpr std::string_view OutOfMemory = "メモリが不足しています";
}  // namespace Msg

}  // namespace minateru
