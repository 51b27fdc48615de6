// SPDX-License-Identifier: GPL-2.0-or-later
// The picture stand-in: holds one graphic of the kind its file's extension names
// (bitmap, icon, metafile, JPEG, and the kinds beyond the form's: PNG, GIF, WebP,
// TIFF, SVG, HEIF and AVIF), and loads it from a file.
#pragma once

#include "graphics/picture/graphic.h"
#include "platform/files/files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The graphic's size in pixels; 0 × 0 when there is none or it is empty.
    int Width() const;
    int Height() const;
    // The graphic held, or nullptr before the first load.
    const TGraphic* Graphic() const { return graphic_.get(); }

    // Replaces the graphic (nullptr empties the picture) and notifies OnChange.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);

    // Loads by the file name's extension: "bmp", "ico", "emf", "wmf", "jpeg" or "jpg",
    // or one of PictureExtensions(), ignoring case. The old graphic is replaced only when the whole load succeeds;
    // on any error it stays, and the error is raised: EInvalidGraphic for an unknown
    // extension ("拡張子 .%s の画像形式は処理できません") or damaged data, EFOpenError
    // when the file cannot be read, EJPEG for a damaged JPEG header, EReaderMissing
    // for a kind whose reader is not installed. The header
    // decides before the body is read, and the body is never held whole where the
    // reader can do without: a JPEG keeps the file open and reads it at each decode.
    void LoadFromFile(const std::string& path);
    // The same from a file opened already (path gives the kind and the messages).
    void LoadFromFile(const std::string& path, std::shared_ptr<const TFileReader> file);
    // The same with the file's bytes already in memory.
    void LoadFromData(const std::string& path, std::string data);

    // A new value at every change of the graphic, never the same for two pictures,
    // so that whoever loaded it can tell it is still the one it loaded.
    uint64_t Generation() const { return generation_; }

    // Called after every change of the graphic (the image repaints).
    std::function<void()> OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
    uint64_t generation_ = 0;
};

// The text after the last "." of the file name, without its folders; empty when the
// name has none. Multibyte-aware, so a trail byte is never taken for "/" or ".".
std::string PictureExtension(std::string_view path);

// True when both extensions load as one picture kind ("jpg" and "JPEG", say).
bool SamePictureKind(std::string_view a, std::string_view b);

// True for a picture whose kind has Qt draw its text, with the fonts of the GUI
// application.
bool DrawnWithQtFonts(std::string_view path);

// Every extension a picture loads by, lower case, in the order of the kinds.
std::vector<std::string_view> PictureExtensions();

}  // namespace minateru
