// SPDX-License-Identifier: GPL-2.0-or-later
// What the picture reader targets check of one input: a refusal is an
// EInvalidGraphic or an EOutOfMemory; anything else that escapes is a fault.
#pragma once

#include "platform/core/errors.h"

#include <QImage>

#include <cstdlib>

template <class Read>
void CheckPictureReader(Read read)
{
    try {
        const QImage image = read();
        if (image.isNull())
            std::abort();  // a reader succeeds only with pixels
    } catch (const minateru::EInvalidGraphic&) {
    } catch (const minateru::EOutOfMemory&) {
    }
}
