// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file on the settings document: one read at start-up, one write at
// the close, with the bytes the profile functions would leave key by key.
#include "settings/settings_file.h"

#include "platform/core/errors.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_integer.h"

#include <algorithm>
#include <cerrno>

namespace minateru {

namespace {

constexpr std::string_view BookMarksSection = "BookMarks";
constexpr std::string_view FileSection = "File";
// The failure when another program keeps the file locked: %s is its path.
constexpr std::string_view SettingsFileBusyText = "%s はほかのプログラムが使用中のため、書き込めません";
// What the profile functions give at most: their buffer of 2048 bytes.
constexpr std::size_t MaxValue = 2047;

std::string ReadString(const TProfileDocument& document, std::string_view section, std::string_view key)
{
    const std::optional<std::string> value = document.Value(section, key);
    return value ? value->substr(0, MaxValue) : std::string();
}

// One more than the highest bookmark key below count that the file holds; the
// keys are the decimal texts of 0, 1, ... without leading zeros.
int32_t StoredEntries(const TProfileDocument& document, int32_t count)
{
    int64_t highest = -1;
    for (const std::string& name : document.KeyNames(BookMarksSection)) {
        if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0') ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int64_t i = std::stoll(name);
        if (i < count)
            highest = std::max(highest, i);
    }
    return static_cast<int32_t>(highest + 1);
}

}  // namespace

std::string StorableFolder(const std::string& folder)
{
    const std::size_t lineBreak = folder.find_first_of("\r\n");
    if (lineBreak == std::string::npos)
        return folder;
    const std::size_t slash = folder.rfind('/', lineBreak);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

TSettingsState ReadSettingsFile(const std::string& fileName)
{
    const auto document = LoadProfile(fileName);
    TSettingsState state;
    int32_t count = StrToIntDef(ReadString(*document, BookMarksSection, "Count"), 0);
    // Missing keys below the last stored one load as empty entries; none past it,
    // or a Count no save wrote would add empty entries without end.
    if (count > 0)
        count = StoredEntries(*document, count);
    for (int32_t i = 0; i < count; ++i)
        state.BookMarks.push_back(ReadString(*document, BookMarksSection, std::to_string(i)));
    state.LastShow = ReadString(*document, FileSection, "Lastshow");
    return state;
}

void WriteSettingsFile(const std::string& fileName, const TSettingsState& state, const TSettingsState* loaded,
                       const TLockWaitHook& waiting)
{
    const auto edit = [&](TProfileDocument& document) {
        if (!document.SetValue(BookMarksSection, "Count", std::to_string(state.BookMarks.size())))
            return false;
        for (std::size_t i = 0; i < state.BookMarks.size(); ++i)
            if (!document.SetValue(BookMarksSection, std::to_string(i), state.BookMarks[i]))
                return false;
        return document.SetValue(FileSection, "Lastshow", state.LastShow);
    };
    const bool written = UpdateProfile(fileName, edit, SystemCodePage(), waiting);
    const bool busy = !written && errno == EWOULDBLOCK;
    if (!written && !(loaded && *loaded == state))
        throw EIniFileException(FormatText(busy ? SettingsFileBusyText : Msg::IniWriteError, {fileName}));
}

}  // namespace minateru
