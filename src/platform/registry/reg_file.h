// A registry hive held in memory, and its text form: the registry editor's export
// format, read in both of its versions and written as REGEDIT4 in the code page.
#pragma once

#include "platform/core/errors.h"
#include "platform/registry/registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

// Data is what the A functions see: code-page bytes for the string types (with
// their NULs), raw bytes for everything else.
struct TRegValue {
    std::string Name;  // "" is the default value
    uint32_t Type = REG_NONE;
    std::string Data;
};

struct TRegKeyEntry {
    std::string Path;  // full root name, then the sub-keys, "\" between
    std::vector<TRegValue> Values;

    TRegValue* FindValue(std::string_view name);
    const TRegValue* FindValue(std::string_view name) const;
    // Replaces a value in place, or adds it after the others.
    void SetValue(std::string_view name, uint32_t type, std::string_view data);
};

// The keys in file order. A key line also makes its parents exist, so a key exists
// when an entry has its path or lies below it.
struct TRegHive {
    std::vector<TRegKeyEntry> Keys;

    bool KeyExists(std::string_view path) const;
    TRegKeyEntry* FindKey(std::string_view path);
    const TRegKeyEntry* FindKey(std::string_view path) const;
    // The entry of path, made when the key had none.
    TRegKeyEntry& AddKey(std::string_view path);
    // Removes the key and everything below it.
    void DeleteKey(std::string_view path);
};

// A hive text that cannot be read without losing something: the line (1-based)
// and what is wrong with it.
class ERegFileError : public Exception {
public:
    ERegFileError(int line, const std::string& reason);
    int Line() const { return line_; }
    const std::string& Reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// The full root name for a root written in any case, or "" when it is not one.
std::string CanonicalRootName(std::string_view root);

// Throws ERegFileError on any line a careful reader must not skip.
TRegHive ParseRegFile(std::string_view bytes);

// The REGEDIT4 text of the hive, CRLF line ends. False (and nothing written) when
// a name cannot be put into the format (it holds a line break).
bool WriteRegFile(const TRegHive& hive, std::string& text);

}  // namespace minateru
