// LoadSettings and SaveSettings on the profile functions.
#include "settings/settings_file.h"

#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_inifile.h"

#include <algorithm>
#include <vector>

namespace minateru {

using namespace win32;

namespace {

constexpr const char* BookMarksSection = "BookMarks";
constexpr const char* FileSection = "File";

// Empty entries a Count beyond the stored keys may still add. A Count no save could
// have written (a damaged or hand-edited file) would otherwise have the start-up add,
// and every close write, up to two thousand million entries.
constexpr int32_t SpareEntries = 1024;

int32_t StoredKeyCount(const std::string& fileName)
{
    std::vector<char> buffer(65536);
    for (;;) {
        const uint32_t n = GetPrivateProfileString(BookMarksSection, nullptr, "", buffer.data(),
                                                   static_cast<uint32_t>(buffer.size()), fileName);
        if (n + 2 < buffer.size() || buffer.size() >= (1u << 30)) {
            const auto keys = std::count(buffer.begin(), buffer.begin() + n, '\0');
            return static_cast<int32_t>(std::min<std::ptrdiff_t>(keys, INT32_MAX - SpareEntries));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

void LoadSettings(TSettingsWindow& window, const std::string& fileName)
{
    TIniFile ini(fileName);
    window.BookMarkClear();
    window.BookMarkAppend(std::string(CurrentWallpaperEntry));

    int32_t count = ini.ReadInteger(BookMarksSection, "Count", 0);
    if (count > SpareEntries)
        count = std::min(count, StoredKeyCount(fileName) + SpareEntries);
    for (int32_t i = 0; i < count; ++i)
        window.BookMarkAppend(ini.ReadString(BookMarksSection, std::to_string(i), ""));

    const std::string lastShow = ini.ReadString(FileSection, "Lastshow", "");
    if (FileExists(lastShow))
        window.SelectFilePath(lastShow);
    else if (DirectoryExists(lastShow))
        window.ChangeFolder(lastShow);
}

void SaveSettings(TSettingsWindow& window, const std::string& fileName)
{
    // Entry 0 is the fixed entry. It leaves the list only once every value is in the
    // file: after a failed save the window stays open with the list as it was, and
    // the next close stores every bookmark again.
    TIniFile ini(fileName);
    const int count = std::max(window.BookMarkCount() - 1, 0);
    ini.WriteInteger(BookMarksSection, "Count", count);
    for (int i = 0; i < count; ++i)
        ini.WriteString(BookMarksSection, std::to_string(i), window.BookMarkText(i + 1));
    ini.WriteString(FileSection, "Lastshow", window.CurrentFolder());
    ini.UpdateFile();
    window.BookMarkDelete(0);
}

}  // namespace minateru
