// The hive file: its place under the user's configuration folder, loading it with
// the careful reader, and atomic replacement so a failed save leaves the old file.
#include "platform/hive.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

// mkdir -p; existing folders are fine.
void MakeFolders(const std::string& path)
{
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0700);
}

}  // namespace

std::string HivePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The base directory rules ignore a relative value.
    const std::string base = config && config[0] == '/' ? config : HomeFolder() + "/.config";
    return base + "/minateru/registry.reg";
}

TRegHive DefaultHive()
{
    TRegHive hive;
    hive.AddKey(kDesktopKeyPath);
    return hive;
}

THiveLoad LoadHive(const std::string& path, TRegHive& hive, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (errno == ENOENT) {
            hive = DefaultHive();
            return THiveLoad::Default;
        }
        error = path;
        return THiveLoad::Unreadable;
    }
    try {
        hive = ParseRegFile(bytes);
    } catch (const ERegFileError& e) {
        error = e.Message();
        return THiveLoad::Damaged;
    }
    return THiveLoad::Loaded;
}

bool SaveHive(const std::string& path, const TRegHive& hive)
{
    std::string text;
    if (!WriteRegFile(hive, text))
        return false;
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(path.substr(0, slash));
    return SaveFileAtomically(path, text);
}
