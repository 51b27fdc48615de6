// SPDX-License-Identifier: GPL-2.0-or-later
// The bitmap that reports the resampler's progress: a platform bitmap plus one
// callback taking a text; copying a bitmap never copies the callback.
#pragma once

#include "graphics/bitmap/bitmap.h"

#include <functional>
#include <string>

namespace minateru {

using TProgressTextEvent = std::function<void(const std::string& text)>;

class TBitmapEx : public TBitmap {
public:
    TProgressTextEvent OnProgress;
};

}  // namespace minateru
