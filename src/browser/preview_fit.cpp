// SPDX-License-Identifier: GPL-2.0-or-later
// The fit of the preview into its frame and the info line; products before
// divisions and truncation toward zero, as the window has always computed them.
#include "browser/preview_fit.h"

#include "platform/core/arith.h"
#include "platform/text/mbstring.h"

namespace minateru {

TPreviewBounds FitPreview(int w, int h, int cw, int ch)
{
    const int fw = cw - 2;
    const int fh = ch - 2;
    TPreviewBounds b;
    if (w <= 0 || h <= 0) {
        b.left = fw / 2 + 1;
        b.top = fh / 2 + 1;
        return b;
    }
    const int t = Div32(Mul32(h, fw), w);
    if (t > fh) {
        b.width = Div32(Mul32(w, fh), h);
        b.height = fh;
    } else {
        b.width = fw;
        b.height = Div32(Mul32(h, fw), w);
    }
    b.left = (fw - b.width) / 2 + 1;
    b.top = (fh - b.height) / 2 + 1;
    return b;
}

std::string PreviewInfoText(std::string_view path, int w, int h)
{
    const std::size_t slash = FindLastOf(path, "/");
    std::string text(slash == std::string_view::npos ? path : path.substr(slash + 1));
    text += "  " + std::to_string(w) + " X " + std::to_string(h);
    return text;
}

}  // namespace minateru
