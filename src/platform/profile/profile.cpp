// The profile functions on a text file: the file is parsed on every call and a
// write splices its change into the original bytes, then replaces the file atomically.
#include "platform/profile/profile.h"

#include "platform/files/files.h"
#include "platform/text/mbstring.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace minateru::win32 {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

enum class TLineKind { Other, Section, Key };

struct TLine {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // the line end (or the file's end)
    std::size_t next = 0;   // first byte after the line end
    TLineKind kind = TLineKind::Other;
    std::string_view name;  // section or key name, blanks removed
    std::size_t equals = 0; // position of "=" on a key line
};

std::vector<TLine> ParseLines(std::string_view text, TCodePage cp)
{
    std::vector<TLine> lines;
    // A UTF-8 byte order mark is skipped, not removed.
    std::size_t pos = text.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
    while (pos < text.size()) {
        TLine line;
        line.begin = pos;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        line.end = end;
        if (end < text.size())
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        line.next = end;

        const std::string_view body = text.substr(line.begin, line.end - line.begin);
        std::size_t first = 0;
        while (first < body.size() && IsBlank(body[first]))
            ++first;
        if (first < body.size() && body[first] == '[') {
            const std::string_view rest = body.substr(first + 1);
            const std::size_t close = FindChar(rest, ']', 0, cp);
            line.kind = TLineKind::Section;
            line.name = Trim(rest.substr(0, close));
        } else if (first < body.size() && body[first] != ';') {
            const std::size_t eq = FindChar(body, '=', first, cp);
            if (eq != std::string_view::npos) {
                line.kind = TLineKind::Key;
                line.name = Trim(body.substr(first, eq - first));
                line.equals = line.begin + eq;
            }
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// The lines of the first section named section: [header, last) of lines, or
// header == npos when there is none.
struct TSection {
    std::size_t header = std::string_view::npos;
    std::size_t last = 0;
};

TSection FindSection(const std::vector<TLine>& lines, std::string_view section, TCodePage cp)
{
    TSection found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != TLineKind::Section)
            continue;
        if (found.header != std::string_view::npos) {
            found.last = i;
            return found;
        }
        if (SameText(lines[i].name, section, cp))
            found.header = i;
    }
    found.last = lines.size();
    return found;
}

std::size_t FindKey(const std::vector<TLine>& lines, const TSection& s, std::string_view key, TCodePage cp)
{
    if (s.header == std::string_view::npos)
        return std::string_view::npos;
    for (std::size_t i = s.header + 1; i < s.last; ++i)
        if (lines[i].kind == TLineKind::Key && SameText(lines[i].name, key, cp))
            return i;
    return std::string_view::npos;
}

std::string_view ValueOf(std::string_view text, const TLine& line)
{
    std::string_view v = Trim(text.substr(line.equals + 1, line.end - line.equals - 1));
    // One pair of matching outer quotes goes; a lone quote stays.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

uint32_t CopyOut(std::string_view value, char* buffer, uint32_t size)
{
    if (size == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<uint32_t>(n);
}

// Names each ended with a NUL, the list with another; a list that does not fit is
// cut and still ends with two NULs, and size - 2 is returned.
uint32_t CopyList(const std::vector<std::string_view>& names, char* buffer, uint32_t size)
{
    std::string list;
    for (const auto& name : names) {
        list.append(name);
        list += '\0';
    }
    if (size == 0)
        return 0;
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size >= 2)
            buffer[1] = '\0';
        return static_cast<uint32_t>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The file as it stands, or an empty one when it does not exist yet.
bool ReadForUpdate(const std::string& fileName, std::string& text)
{
    if (ReadWholeFile(fileName, text))
        return true;
    // Only a file that is not there counts as empty: one that cannot be read
    // must not be replaced by what little we know of it.
    return errno == ENOENT;
}

}  // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& fileName, TCodePage cp)
{
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);

    std::string text;
    const bool read = ReadWholeFile(fileName, text);
    const std::vector<TLine> lines = read ? ParseLines(text, cp) : std::vector<TLine>{};

    if (!section) {
        std::vector<std::string_view> names;
        for (const auto& line : lines)
            if (line.kind == TLineKind::Section)
                names.push_back(line.name);
        return CopyList(names, buffer, size);
    }
    const std::string_view sectionName = Trim(section);
    const TSection s = FindSection(lines, sectionName, cp);
    if (!key) {
        std::vector<std::string_view> names;
        if (s.header != std::string_view::npos)
            for (std::size_t i = s.header + 1; i < s.last; ++i)
                if (lines[i].kind == TLineKind::Key)
                    names.push_back(lines[i].name);
        return CopyList(names, buffer, size);
    }
    const std::string_view keyName = Trim(key);
    if (sectionName.empty() || keyName.empty())
        return CopyOut(fallback, buffer, size);
    const std::size_t k = FindKey(lines, s, keyName, cp);
    if (k == std::string_view::npos)
        return CopyOut(fallback, buffer, size);
    return CopyOut(ValueOf(text, lines[k]), buffer, size);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const std::string& fileName, TCodePage cp)
{
    if (!section)
        return !key && !value && !fileName.empty() ? 1 : 0;
    if (fileName.empty())
        return 0;
    const std::string_view sectionName = Trim(section);
    const std::string_view keyName = key ? Trim(key) : std::string_view();
    // A line end would split the line and could plant sections or keys of its own;
    // an empty name could never be read back.
    if (sectionName.empty() || HasLineEnd(sectionName) || (key && (keyName.empty() || HasLineEnd(keyName))) ||
        (value && HasLineEnd(value)))
        return 0;

    std::string text;
    if (!ReadForUpdate(fileName, text) || IsReadOnly(fileName))
        return 0;
    const std::vector<TLine> lines = ParseLines(text, cp);
    const TSection s = FindSection(lines, sectionName, cp);
    const bool hasSection = s.header != std::string_view::npos;

    std::string updated;
    if (!key) {
        if (!hasSection)
            return 1;
        const std::size_t from = lines[s.header].begin;
        const std::size_t to = s.last < lines.size() ? lines[s.last].begin : text.size();
        updated = text.substr(0, from) + text.substr(to);
    } else if (const std::size_t k = FindKey(lines, s, keyName, cp); k != std::string_view::npos) {
        const TLine& line = lines[k];
        if (value)
            updated = text.substr(0, line.equals + 1) + value + text.substr(line.end);
        else
            updated = text.substr(0, line.begin) + text.substr(line.next);
    } else if (!value) {
        return 1;
    } else if (hasSection) {
        // After the section's last key, so that comments and blank lines that close
        // the section stay where they are.
        std::size_t after = s.header;
        for (std::size_t i = s.header + 1; i < s.last; ++i)
            if (lines[i].kind == TLineKind::Key)
                after = i;
        const TLine& line = lines[after];
        const std::string lineEnd = line.next == line.end ? "\r\n" : "";
        updated = text.substr(0, line.next) + lineEnd + std::string(keyName) + "=" + value + "\r\n" +
                  text.substr(line.next);
    } else {
        updated = text;
        if (!updated.empty() && updated.back() != '\r' && updated.back() != '\n')
            updated += "\r\n";
        updated += "[" + std::string(sectionName) + "]\r\n" + std::string(keyName) + "=" + value + "\r\n";
    }
    return SaveFileAtomically(fileName, updated) ? 1 : 0;
}

}  // namespace minateru::win32
