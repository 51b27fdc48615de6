// SPDX-License-Identifier: GPL-2.0-or-later
// The JPEG picture: libjpeg parses only the header at load, and the whole picture
// is decoded at full size the first time its pixels are needed. The file stays open
// and is read again by each decode, never held in memory whole.
#pragma once

#include "graphics/picture/graphic.h"
#include "graphics/picture/picture_file.h"

#include <string>

namespace minateru {

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    // Keeps the file and reads its header (width, height) and the orientation its
    // EXIF segment records, which every decode is turned by. Zero bytes give an empty
    // 0 × 0 picture. A damaged header, one that declares a picture beyond the size
    // limit of every reader, or a file larger than any such picture raises EJPEG
    // ("JPEG エラー #%d"); the file's body is not read.
    void Load(TPictureFile file);
    void LoadFromData(std::string data);
    // A file that cannot be opened raises EFOpenError.
    void LoadFromFile(const std::string& path);

    // The size as seen upright.
    int Width() const override;
    int Height() const override;
    // Full-size decode with the floating-point IDCT and block smoothing to 24-bit
    // RGB (236 colours on a display of 8 bits or fewer). Warnings are ignored.
    const QImage& FullImage() const override;
    // A reduced decode (libjpeg's 1/2, 1/4, 1/8 scaling) when that is enough, kept
    // with the picture for later calls that it suffices for. After a fatal error the
    // rows decoded so far are kept and given from then on, without a further error.
    QImage PreviewImage(int width, int height) const override;
    // The full-size decode's rows, decoded as they are read and not kept, while the
    // whole decode is not made yet. nullptr, so that FullImage is used and raises
    // what it raises today, when the whole decode is kept, the display quantises,
    // the decode fails before its first row, or the file's end must be read first.
    std::unique_ptr<TForwardRows> Rows() const override;

private:
    struct TState;
    TState* state_;
};

}  // namespace minateru
