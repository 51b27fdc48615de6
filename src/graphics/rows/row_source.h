// SPDX-License-Identifier: GPL-2.0-or-later
// Where rows come from: a picture handed over a row at a time from the top, for the
// compositions that read each source row once in order and so never hold the whole
// picture; and a picture any of whose rows many threads may ask for at once, for
// the renderer that shows it at screen size.
#pragma once

#include "graphics/rows/pixel.h"

#include <cstddef>

namespace minateru {

// Rows in order from the top, as a decoder makes them (a JPEG's decode thread; a
// streaming reader of another kind, or a decode split at restart markers that hands
// on its bands in order, fits the same shape).
class TForwardRows {
public:
    virtual ~TForwardRows() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Row y, Width() pixels. Rows are asked for in increasing order, never below the
    // last Release, and asking for row y releases the rows below y − 1, so a reader
    // may skip any number of rows. Asking for a row may move the rows before it: a
    // reader that needs rows y − 1 and y together asks for y first, then for y − 1,
    // and both stay valid until the next row is asked for. A decode error raises the
    // picture's error (EJPEG).
    virtual const TPixel* Row(int y) = 0;
    // Rows below y are not asked for again.
    virtual void Release(int y) { (void)y; }
};

// Rows in any order, from several threads at once.
class TRandomRows {
public:
    virtual ~TRandomRows() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Row y, Width() pixels: a row the source holds, or scratch (room for Width()
    // pixels, the caller's own) filled with it.
    virtual const TPixel* Row(int y, TPixel* scratch) const = 0;
    // False once a row could not be read (a file that became shorter): it was given
    // black. A row asked for from several threads cannot raise, so it tells here.
    virtual bool RowsRead() const { return true; }
};

// The rows of pixels in memory, stride pixels apart, which must outlive them.
class TMemoryRows : public TRandomRows {
public:
    TMemoryRows(const TPixel* pixels, int width, int height, std::size_t stride)
        : pixels_(pixels),
          width_(width),
          height_(height),
          stride_(stride)
    {
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const TPixel* Row(int y, TPixel*) const override { return pixels_ + static_cast<std::size_t>(y) * stride_; }

private:
    const TPixel* pixels_;
    int width_;
    int height_;
    std::size_t stride_;
};

}  // namespace minateru
