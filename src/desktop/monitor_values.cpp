// SPDX-License-Identifier: GPL-2.0-or-later
// monitors.ini: [Wallpaper] with Destination, Source, Style and a Composed<n> key
// ("<width>x<height> <file>") per composition, then [Monitor<n>] with Name and the
// same keys for each monitor set alone. Written whole, in one safe save.
#include "desktop/monitor_values.h"

#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"
#include "platform/profile/profile_document.h"

#include <charconv>
#include <optional>

namespace minateru {

namespace {

// Turns the record of the last apply into profile text and back. Reading goes from the whole file
// through a TProfileDocument to ReadPicture, which splits each composition with ComposedOf and its
// sizes with Number; writing fills a fresh document through WritePicture and saves it at the end.
// The Wallpaper section and the Monitor sections are handled independently, so a bad entry is
// dropped without taking the others with it. Number accepts a text only when all of it is a
// non-negative int, so "", "12a", "-1" and an overflowing value give nothing.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The first x and the first blank split the value: "1920x1080 /a b.bmp" gives 1920, 1080 and "/a
// b.bmp", with the blank in the file name kept.
std::optional<TComposedPicture> ComposedOf(const std::string& value)
{
    const std::size_t x = value.find('x');
    const std::size_t blank = value.find(' ');
    // An x behind the blank belongs to the file name. Past this test the length blank - x - 1
    // cannot wrap and the file name has at least one character.
    if (x == std::string::npos || blank == std::string::npos || x > blank || blank + 1 >= value.size())
        return std::nullopt;
    const auto width = Number(std::string_view(value).substr(0, x));
    const auto height = Number(std::string_view(value).substr(x + 1, blank - x - 1));
    if (!width || !height)
        return std::nullopt;
    return TComposedPicture{*width, *height, value.substr(blank + 1)};
}

bool ReadPicture(const TProfileDocument& document, const std::string& section, TRecordedPicture& picture)
{
    const auto style = document.Value(section, "Style");
    if (!style || style->size() != 1 || (*style)[0] < '0' || (*style)[0] > '4')
        return false;
    picture.Style = (*style)[0] - '0';
    picture.Source = document.Value(section, "Source").value_or("");
    // Reading ends at the first missing number, so a gap hides the entries after it; a value that
    // does not parse is skipped and the count goes on.
    for (int i = 1;; ++i) {
        const auto value = document.Value(section, "Composed" + std::to_string(i));
        if (!value)
            break;
        if (const auto composed = ComposedOf(*value))
            picture.Composed.push_back(*composed);
    }
    // On false the picture may be partly filled, so callers have to drop it.
    return !picture.Composed.empty();
}

bool WritePicture(TProfileDocument& document, const std::string& section, const TRecordedPicture& picture)
{
    bool ok = document.SetValue(section, "Source", picture.Source) &&
              document.SetValue(section, "Style", std::to_string(picture.Style));
    int n = 0;
    for (const TComposedPicture& c : picture.Composed)
        ok = document.SetValue(section, "Composed" + std::to_string(++n),
                               std::to_string(c.Width) + "x" + std::to_string(c.Height) + " " + c.File) &&
             ok;
    // One refused value removes the whole section, with the Destination or Name the caller has
    // already set in it, so no half record is left to be read.
    if (!ok)
        document.DeleteSection(section);
    return ok;
}

}  // namespace

// The fitting styles need an entry of exactly this size; the others look for the 0 × 0 entry
// whatever size is asked. The pointer leads into Composed and lasts only until that vector
// changes.
const TComposedPicture* TRecordedPicture::For(int width, int height) const
{
    for (const TComposedPicture& c : Composed)
        if (FitsEachMonitor(Style) ? c.Width == width && c.Height == height : c.Width == 0 && c.Height == 0)
            return &c;
    return nullptr;
}

std::vector<std::string> TMonitorValues::Files() const
{
    std::vector<std::string> files;
    for (const TComposedPicture& c : Wallpaper.Composed)
        files.push_back(c.File);
    for (const auto& [name, picture] : Monitors)
        for (const TComposedPicture& c : picture.Composed)
            files.push_back(c.File);
    return files;
}

std::string MonitorValuesPath()
{
    return ProgramConfigFolder() + "/monitors.ini";
}

TMonitorValues ReadMonitorValues()
{
    TMonitorValues values;
    std::string text;
    if (!ReadWholeFile(MonitorValuesPath(), text))
        return values;
    const TProfileDocument document(text);
    values.Destination = document.Value("Wallpaper", "Destination").value_or("");
    // Monitors is still empty here, so the reset clears just the wallpaper record, and the monitor
    // sections are read all the same.
    if (values.Destination.empty() || !ReadPicture(document, "Wallpaper", values.Wallpaper))
        values = {};
    for (const std::string& section : document.SectionNames()) {
        if (!section.starts_with("Monitor"))
            continue;
        const auto name = document.Value(section, "Name");
        TRecordedPicture picture;
        if (name && !name->empty() && ReadPicture(document, section, picture))
            values.Monitors[*name] = picture;
    }
    return values;
}

bool WriteMonitorValues(const TMonitorValues& values)
{
    TProfileDocument document;
    if (!values.Destination.empty() && document.SetValue("Wallpaper", "Destination", values.Destination))
        WritePicture(document, "Wallpaper", values.Wallpaper);
    int n = 0;
    for (const auto& [name, picture] : values.Monitors) {
        // The number only keeps section names apart. A refused entry leaves a gap, which does no
        // harm because the reader goes by the prefix and the Name.
        const std::string section = "Monitor" + std::to_string(++n);
        if (document.SetValue(section, "Name", name))
            WritePicture(document, section, picture);
    }
    MakeFolders(ProgramConfigFolder());
    return SaveFileSafely(MonitorValuesPath(), document.Text());
}

}  // namespace minateru
