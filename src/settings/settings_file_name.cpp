// The settings file's location.
#include "settings/settings_file_name.h"

#include "platform/files/files.h"
#include "platform/text/mbstring.h"
#include "platform/files/module_path.h"
#include "platform/files/user_folders.h"

#include <filesystem>

namespace minateru {

std::string ChangeExtToIni(std::string_view path, TCodePage cp)
{
    const std::size_t stop = FindLastOf(path, "./:", cp);
    if (stop != std::string_view::npos && path[stop] == '.')
        return std::string(path.substr(0, stop)) + ".ini";
    return std::string(path) + ".ini";
}

std::string SettingsFileNameFor(const std::string& exePath, const std::string& configFolder)
{
    const std::string name = ChangeExtToIni(exePath.empty() ? std::string("minateru") : exePath);
    const std::size_t slash = FindLastOf(name, "/");
    const std::string folder = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
    // An installed copy's folder takes no new files, and the first save makes one.
    if ((!exePath.empty() && IsWritableFolder(folder)) || configFolder.empty())
        return name;
    return IncludeTrailingDelimiter(configFolder, '/') + name.substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string SettingsFileName()
{
    const std::string config = ProgramConfigFolder();
    const std::string name = SettingsFileNameFor(GetModuleFileName(), config);
    if (name.starts_with(IncludeTrailingDelimiter(config, '/'))) {
        std::error_code ec;  // a folder that cannot be made shows as the write error later
        std::filesystem::create_directories(config, ec);
    }
    return name;
}

}  // namespace minateru
