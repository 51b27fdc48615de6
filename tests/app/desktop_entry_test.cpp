// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop entry as a file manager reads it: "Open with" offers the program for
// every kind of picture it reads, by the types the system's MIME database gives their
// extensions, and hands it the file.
#include "graphics/readers/picture.h"
#include "platform/files/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace minateru {

TEST(DesktopEntry, OpensEveryKindOfPictureTheProgramReads)
{
    const std::string entry = ReadFileBytes(TestDataDir() + "/../../data/minateru.desktop");
    EXPECT_NE(entry.find("\nExec=minateru %f\n"), std::string::npos) << entry;
    std::set<std::string> listed;
    const std::size_t at = entry.find("\nMimeType=");
    ASSERT_NE(at, std::string::npos) << entry;
    std::istringstream types(entry.substr(at + 10, entry.find('\n', at + 1) - at - 10));
    for (std::string type; std::getline(types, type, ';');)
        listed.insert(type);

    std::ifstream globs("/usr/share/mime/globs2");
    if (!globs)
        GTEST_SKIP() << "no MIME database";
    std::set<std::string> read;
    // "weight:type:*.extension", of the globs that are a plain extension.
    for (std::string line; std::getline(globs, line);) {
        const std::size_t type = line.find(':') + 1, glob = line.find(':', type) + 1;
        if (type == 0 || glob == 0 || line.compare(glob, 2, "*.") != 0)
            continue;
        const std::string extension = line.substr(glob + 2);
        const bool plain = !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        });
        if (plain && SamePictureKind(extension, extension))
            read.insert(line.substr(type, glob - 1 - type));
    }
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(listed, read);
}

}  // namespace minateru
