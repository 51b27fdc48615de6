// SPDX-License-Identifier: GPL-2.0-or-later
// Where the settings file lives: the executable's path with ".ini" for its
// extension, or the same name in the user's configuration folder.
#pragma once

#include "platform/text/codepage.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace minateru {

// path with the extension replaced by ".ini", or ".ini" appended when the name has
// none. The extension starts at the last "." that no "/" or ":" follows; a byte of a
// multibyte character is never taken for one of them.
std::string ChangeExtToIni(std::string_view path, TCodePage cp = SystemCodePage());

// True when folder is user's own: user owns it, its owner may make files in it and
// its file system takes writes. Root owns the system's folders, so no folder is
// root's own.
bool IsUsersOwnFolder(const std::string& folder, uid_t user);

// The settings file for an executable at exePath run by user: beside it when its
// folder is the user's own, otherwise the same file name in configFolder.
std::string SettingsFileNameFor(const std::string& exePath, const std::string& configFolder, uid_t user = geteuid());

// The settings file of the running executable. The configuration folder is created
// when the file goes there, as the profile functions create no folders.
std::string SettingsFileName();

}  // namespace minateru
