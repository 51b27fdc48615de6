// LXQt, through its desktop program's command line.
#include "backends/backends.h"

#include "backends/fresh_copy.h"
#include "platform/process/process.h"

namespace minateru {

bool TLxqtBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    const std::string copy = FreshWallpaperCopy(file);
    if (copy.empty())
        return false;
    const char* wallpaperMode = mode == TWallpaperMode::Tile ? "tile" : mode == TWallpaperMode::Stretch ? "stretch" : "center";
    return RunProcess({"pcmanfm-qt", "--set-wallpaper=" + copy, std::string("--wallpaper-mode=") + wallpaperMode},
                      kToolTimeoutMs) == 0;
}

}  // namespace minateru
