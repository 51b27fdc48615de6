// SPDX-License-Identifier: GPL-2.0-or-later
// Where finished rows go: a result made from the top is told, a band at a time, which
// of its rows are final, so they can be written while the next are made.
#pragma once

#include <QImage>

namespace minateru {

class TRowSink {
public:
    virtual ~TRowSink() = default;
    // Rows [first, end) of image (the result at its final size, in the storage it
    // keeps) are final. Told in order from the top, on the thread that makes them.
    virtual void Rows(const QImage& image, int first, int end) = 0;
};

// Hands a sink a result's finished rows in bands of a few dozen, so each write it
// makes is of many rows, and the last band once the result's last row is done. No
// sink: nothing to tell.
class TSinkBands {
public:
    explicit TSinkBands(TRowSink* sink) : sink_(sink) {}
    // Rows of result below end are final.
    void Finished(const QImage& result, int end)
    {
        if (sink_ && end > told_ && (end - told_ == BandRows || end == result.height())) {
            sink_->Rows(result, told_, end);
            told_ = end;
        }
    }

private:
    static constexpr int BandRows = 64;
    TRowSink* sink_;
    int told_ = 0;
};

}  // namespace minateru
