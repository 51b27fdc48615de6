// SPDX-License-Identifier: GPL-2.0-or-later
// The request a back end is handed.
#include "backends/show_request.h"

#include <algorithm>

namespace minateru {

// Builds and reads the request: a monitor's entry in the map overrides the shared picture, which
// serves every name not found there.
TShowRequest TShowRequest::Of(const std::string& file, TWallpaperMode mode)
{
    TShowRequest request;
    request.Picture = {file, mode, false};
    return request;
}

const TMonitorPicture& TShowRequest::For(const std::string& monitor) const
{
    const auto own = Monitors.find(monitor);
    return own == Monitors.end() ? Picture : own->second;
}

std::vector<std::string> TShowRequest::Files() const
{
    // Picture's file leads even when each monitor has its own; a linear search drops repeats while
    // keeping the map's order.
    std::vector<std::string> files = {Picture.File};
    for (const auto& [name, picture] : Monitors)
        if (std::find(files.begin(), files.end(), picture.File) == files.end())
            files.push_back(picture.File);
    return files;
}

}  // namespace minateru
