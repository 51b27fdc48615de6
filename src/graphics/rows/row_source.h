// SPDX-License-Identifier: GPL-2.0-or-later
// A picture handed over a row at a time from the top, for the compositions that
// read each source row once in order and so need not hold the whole picture.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

namespace minateru {

class TPictureRows {
public:
    virtual ~TPictureRows() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Row y as Format_RGB32 words. Rows are asked for in increasing order, never below
    // the last Release. Asking for a row may move the rows before it: a reader that
    // needs rows y − 1 and y together asks for y first, then for y − 1, and both stay
    // valid until the next row is asked for. A decode error raises the picture's
    // error (EJPEG).
    virtual const uint32_t* Row(int y) = 0;
    // Rows below y are not asked for again.
    virtual void Release(int y) { (void)y; }
};

// Told that rows [first, end) of a result being made from the top are final, on the
// thread that makes it, so they can be written while the next are made.
using TRowsDoneHook = std::function<void(const QImage& result, int first, int end)>;

// Tells a hook of a result's finished rows in bands of a few dozen, so each write
// it makes is of many rows, and of the last band once the result's last row is done.
class TRowsDoneBands {
public:
    explicit TRowsDoneBands(const TRowsDoneHook& hook) : hook_(hook) {}
    // Rows of result below end are final.
    void Finished(const QImage& result, int end)
    {
        if (hook_ && end > told_ && (end - told_ == BandRows || end == result.height())) {
            hook_(result, told_, end);
            told_ = end;
        }
    }

private:
    static constexpr int BandRows = 64;
    const TRowsDoneHook& hook_;
    int told_ = 0;
};

// The rows of an image with transparency as drawn over white, made a band at a time
// as they are asked for, so that no flattened copy of the whole picture is held. A
// new band starts at the row before the one asked for, which may still be in use.
class TRowsOverWhite : public TPictureRows {
public:
    explicit TRowsOverWhite(const QImage& source) : source_(source) {}
    int Width() const override { return source_.width(); }
    int Height() const override { return source_.height(); }
    const uint32_t* Row(int y) override;

private:
    static constexpr int BandRows = 64;
    const QImage& source_;
    QImage band_;
    int first_ = 0;
};

}  // namespace minateru
