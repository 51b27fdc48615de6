// SPDX-License-Identifier: GPL-2.0-or-later
// Where the user's home, data and configuration folders are, by one rule for every
// caller, and the program's own folders inside them.
#pragma once

#include <string>

namespace minateru {

// HOME when it is an absolute path, else the password entry's home, else "/".
// A relative or empty HOME counts as unset: it would move with the working folder.
std::string HomeFolder();

// $XDG_DATA_HOME, or HomeFolder()/.local/share when it is unset or relative.
std::string DataHome();

// $XDG_CONFIG_HOME, or HomeFolder()/.config when it is unset or relative.
std::string ConfigHome();

// $XDG_RUNTIME_DIR when it is an absolute path, else "": the session's own folder,
// which ends with the session.
std::string RuntimeFolder();

// DataHome()/minateru, made on first use.
std::string ProgramDataFolder();

// ConfigHome()/minateru; not made here.
std::string ProgramConfigFolder();

// Makes the folder and its missing parents, mode 0700; existing folders are fine.
void MakeFolders(const std::string& path);

}  // namespace minateru
