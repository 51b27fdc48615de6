// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file's location.
#include "settings/settings_file_name.h"

#include "platform/text/mbstring.h"
#include "platform/files/module_path.h"
#include "platform/files/user_folders.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace minateru {

std::string ChangeExtToIni(std::string_view path, TCodePage cp)
{
    const std::size_t stop = FindLastOf(path, "./:", cp);
    if (stop != std::string_view::npos && path[stop] == '.')
        return std::string(path.substr(0, stop)) + ".ini";
    return std::string(path) + ".ini";
}

bool IsUsersOwnFolder(const std::string& folder, uid_t user)
{
    struct stat st;
    struct statvfs fs;
    if (user == 0 || folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != user)
        return false;
    // The owner's bits alone decide for the owner; a read-only mount refuses all.
    return (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR) && statvfs(folder.c_str(), &fs) == 0 &&
           (fs.f_flag & ST_RDONLY) == 0;
}

std::string SettingsFileNameFor(const std::string& exePath, const std::string& configFolder, uid_t user)
{
    const std::string name = ChangeExtToIni(exePath.empty() ? std::string("minateru") : exePath);
    const std::size_t slash = FindLastOf(name, "/");
    const std::string folder = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
    // A copy in a folder of its user's own keeps its file beside it; an installed one
    // never writes into the system's folders, not even when root runs it.
    if ((!exePath.empty() && IsUsersOwnFolder(folder, user)) || configFolder.empty())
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
