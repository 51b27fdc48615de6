// SPDX-License-Identifier: GPL-2.0-or-later
// Splitting a browser text into drive, folder part and last component.
#include "platform/files/folder_text.h"

#include "platform/files/drives.h"
#include "platform/files/files.h"
#include "platform/text/mbstring.h"
#include "platform/text/name_match.h"

namespace minateru {

std::string NormalFolder(std::string_view path, const std::string& base)
{
    std::string full = !path.empty() && path[0] == '/' ? std::string(path) : base + "/" + std::string(path);
    // The parts are views into full, which therefore has to stay unchanged until out is built.
    std::vector<std::string_view> parts;
    const std::string_view view = full;
    std::size_t from = 0;
    while (from < view.size()) {
        std::size_t at = view.find('/', from);
        if (at == std::string_view::npos)
            at = view.size();
        const std::string_view part = view.substr(from, at - from);
        if (part == "..") {
            // A ".." at the root is dropped, so the result never climbs above "/". For example
            // "../b/./c" against "/a/x" gives "/a/b/c".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = at + 1;
    }
    std::string out;
    for (std::string_view part : parts)
        out.append("/").append(part);
    return out.empty() ? "/" : out;
}

std::string JoinPath(std::string_view folder, std::string_view name, TCodePage cp)
{
    return IncludeTrailingDelimiter(folder, '/', cp) + std::string(name);
}

TFolderText SplitFolderText(std::string_view text, const std::string& currentFolder,
                            const std::vector<std::string>& drives, TCodePage cp)
{
    TFolderText parts;
    const std::size_t slash = FindLastOf(text, "/", cp);
    // The slash stays with the folder part, so "/a.bmp" has the folder part "/" and not an empty
    // text, which would mean the current folder.
    const std::string_view folderPart = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
    const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
    parts.folder = NormalFolder(folderPart, currentFolder);
    if (!last.empty()) {
        // With the current folder "/home", "*.bmp" stays as the last component, while "sub" with
        // no such file turns the folder into "/home/sub", whether or not that exists. A final ".."
        // is no file either, and so goes up one folder.
        if (HasWildcard(last, cp) || FileExists(JoinPath(parts.folder, last, cp)))
            parts.last = last;
        else
            parts.folder = NormalFolder(last, parts.folder);
    }
    // Done last, because the last component may have moved the folder onto another drive.
    parts.drive = DriveOf(parts.folder, drives);
    return parts;
}

}  // namespace minateru
