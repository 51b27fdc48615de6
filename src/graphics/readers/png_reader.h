// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG picture: its chunks checked at load, its pixels decoded through libpng
// when they are first needed, a row at a time where the use reads each row once. The
// file stays open and is read again by each decode.
#pragma once

#include "graphics/picture/graphic.h"
#include "graphics/picture/picture_file.h"

#include <memory>
#include <string_view>

namespace minateru {

class TPNGImage : public TGraphic {
public:
    TPNGImage();
    ~TPNGImage() override;

    // Reads the header and walks every chunk to the end, checking each one's CRC, so
    // that a cut or damaged file is refused here, before any pixel is decoded; so is
    // a header beyond the size limit and image data too short to hold the picture
    // (a small file that declares a huge one). The orientation of an eXIf chunk is
    // kept. Raises EInvalidGraphic ("PNG イメージは有効ではありません").
    void Load(TPictureFile file);

    // The size as seen upright.
    int Width() const override;
    int Height() const override;
    // Decoded at full size, upright, its transparent pixels over black
    // (Format_RGB32), on first use and kept. A decode error (image data that is
    // sound by its CRCs but not as a stream) raises EInvalidGraphic once; the rows
    // decoded up to it are kept, the rest black.
    const QImage& FullImage() const override;
    // A preview reduced by a whole factor, as the rows come, without the whole
    // decode: kept for later calls that it suffices for. The whole decode where it
    // would not be reduced, or is made already.
    QImage PreviewImage(int width, int height) const override;
    // The rows as libpng makes them, for styles 0 and 4, while the whole decode is not
    // made: nullptr for an interlaced file or one to be turned upright, whose rows do
    // not come in order, and where the whole decode is kept. A row that fails raises
    // what the whole decode raises.
    std::unique_ptr<TForwardRows> Rows() const override;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// True when the file's first bytes hold the PNG signature and a header chunk.
bool PNGHeaderValid(std::string_view head);

}  // namespace minateru
