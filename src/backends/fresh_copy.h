// SPDX-License-Identifier: GPL-2.0-or-later
// Fresh copies of the wallpaper file for desktops that cache a picture by its path:
// a new name each time, so the same destination file still shows its new content.
// Desktops that read the path through text of their own get a copy at a path they
// take as it is.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace minateru {

class TSafeFile;

// What a desktop takes of a path as it is.
enum class TPathRule {
    Bytes,  // any bytes: an argument vector, a percent-encoded URI
    Utf8,   // a setting that holds text, which takes valid UTF-8 only
    // sway's command parser and the shell-like expansion it gives a picture's path:
    // an absolute path of ASCII letters, digits and "/._+-" only
    SwayLiteral,
};

bool PathFollowsRule(const std::string& path, TPathRule rule);

struct TFreshCopy {
    std::string Path;    // what the desktop is handed; empty when nothing can be
    std::string Reason;  // why not, when Path is empty
};

// One generation of copies: those a request makes together (a picture for each
// monitor, say), which the next generation replaces. Copies are written in the first
// of the program's places for copies whose path follows the rule: the data folder's
// "desktop" folder, then, for the rules that refuse some paths, the session's runtime
// folder (gone at logout, so only where the data folder's path cannot be handed
// over). Once the generation is done (Commit, or when it goes), the copies made
// before in every place are removed (never a source of this one).
class TFreshCopies {
public:
    explicit TFreshCopies(TPathRule rule);
    ~TFreshCopies();
    TFreshCopies(const TFreshCopies&) = delete;
    TFreshCopies& operator=(const TFreshCopies&) = delete;

    // A copy of file under a new name; the same copy for the same file. When no copy
    // can be written, file itself if it follows the rule (the desktop is still handed
    // the picture), else nothing, with why.
    TFreshCopy Copy(const std::string& file);
    // A new file of the copies' form whose content write puts into the opened file;
    // nothing, with why, when it cannot be written anywhere.
    TFreshCopy Write(const std::function<bool(TSafeFile&)>& write, const std::string& source);
    void Commit();

private:
    TPathRule rule_;
    std::vector<std::pair<std::string, std::string>> made_;  // folder, name
    std::vector<std::pair<std::string, TFreshCopy>> copied_;
    std::vector<std::string> sources_;
};

// A generation of one copy of file.
TFreshCopy FreshWallpaperCopy(const std::string& file, TPathRule rule);

// A generation of one file that write fills.
TFreshCopy FreshWallpaperFile(const std::function<bool(TSafeFile&)>& write, const std::string& source,
                              TPathRule rule);

// True for a path of the copies' form in one of their places: a picture the program
// handed a desktop, not one chosen there.
bool IsFreshWallpaperPath(const std::string& path);

// Under the Bytes rule: the copy's path, file itself when no copy can be written, or
// "" when file cannot be read.
std::string FreshWallpaperCopy(const std::string& file);

// The pictures composed for a monitor's own size live beside the copies, in a form
// of their own, cleaned by the same rule. A new path of that form, put on their
// record at once (so a composition cut short is removed later too); "" when the
// folder cannot be made.
std::string NewMonitorPicturePath();
// Removes every monitor picture on the record but those kept, and keeps only those
// on it; any other file is left alone.
void KeepMonitorPictures(const std::vector<std::string>& kept);
bool IsMonitorPicturePath(const std::string& path);

// file:// and the path with every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& path);
// Every %XX of text as its byte; a "%" without two hex digits stays as it is.
std::string PercentDecoded(const std::string& text);

}  // namespace minateru
