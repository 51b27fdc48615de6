// XFCE, through its settings daemon's command-line tool.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "platform/process/process.h"

#include <string_view>
#include <vector>

namespace minateru {

bool TXfceBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    // XFCE's image styles: 1 centred, 2 tiled, 3 stretched.
    const std::string style = mode == TWallpaperMode::Tile ? "2" : mode == TWallpaperMode::Stretch ? "3" : "1";
    // Monitors are named by their connector, so only the existing properties say which.
    std::string listing;
    std::vector<std::string> images;
    if (RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-l"}, kToolTimeoutMs, &listing) == 0) {
        std::size_t start = 0;
        while (start < listing.size()) {
            std::size_t end = listing.find('\n', start);
            if (end == std::string::npos)
                end = listing.size();
            const std::string line = listing.substr(start, end - start);
            if (line.starts_with("/backdrop/") && line.ends_with("/last-image"))
                images.push_back(line);
            start = end + 1;
        }
    }
    if (images.empty())
        images.push_back("/backdrop/screen0/monitor0/workspace0/last-image");
    bool ok = true;
    for (const std::string& image : images) {
        const std::string base = image.substr(0, image.size() - std::string_view("/last-image").size());
        ok = RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", base + "/image-style", "--create", "-t", "int",
                         "-s", style},
                        kToolTimeoutMs) == 0 &&
             ok;
        ok = RunProcess({"xfconf-query", "-c", "xfce4-desktop", "-p", image, "--create", "-t", "string", "-s", copy},
                        kToolTimeoutMs) == 0 &&
             ok;
    }
    return ok;
}

}  // namespace minateru
