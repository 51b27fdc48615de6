// The hive file: its place under the user's configuration folder, loading it with
// the careful reader, and atomic replacement so a failed save leaves the old file.
#include "platform/registry/hive.h"

#include "platform/files/files.h"
#include "platform/files/user_folders.h"

#include <cerrno>

namespace minateru {

std::string HivePath()
{
    return ProgramConfigFolder() + "/registry.reg";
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

}  // namespace minateru
